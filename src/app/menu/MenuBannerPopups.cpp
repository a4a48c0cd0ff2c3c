/*
 * Forwards the home banners' requests to the static openers of MenuPopup, with the arguments
 * unchanged. It keeps no state, so one instance can serve any number of callers, and code that
 * knows just the BannerPopups interface needs no tie to MenuPopup.
 */
#include "app/menu/MenuBannerPopups.h"

#include "ui/MenuPopup.h"

void MenuBannerPopups::ShowNotice() {
  MenuPopup::ShowNotice();
}

void MenuBannerPopups::ShowEvent() {
  MenuPopup::ShowEvent();
}

void MenuBannerPopups::ShowMission() {
  MenuPopup::ShowMission();
}

void MenuBannerPopups::ShowNoticeDetail(const std::string& title, const std::string& body,
                                        const std::string& imageUrl, const std::string& dispDt) {
  MenuPopup::ShowNoticeDetail(title, body, imageUrl, dispDt);
}

void MenuBannerPopups::ShowEventDetail(const std::string& title, const std::string& body,
                                       const std::string& imageUrl, const std::string& dispDt) {
  MenuPopup::ShowEventDetail(title, body, imageUrl, dispDt);
}
