#pragma once

#include <string>

#include "app/MenuPanels.h"

// The popups of Home's banners: the popup manager's openers, whose popups
// the home hub registers.
class MenuBannerPopups : public BannerPopups {
 public:
  void ShowNotice() override;
  void ShowEvent() override;
  void ShowMission() override;
  void ShowNoticeDetail(const std::string& title, const std::string& body,
                        const std::string& imageUrl, const std::string& dispDt) override;
  void ShowEventDetail(const std::string& title, const std::string& body,
                       const std::string& imageUrl, const std::string& dispDt) override;
};
