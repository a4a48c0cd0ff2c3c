/*
 * Ties each notice popup kind to its template and to the Show call that fills it. A list and its
 * single detail share one template, and the overload called and its isAll flag decide which of the
 * two the player gets.
 */
#include "home/notice/NoticeScreens.h"

#include <string>
#include <utility>

#include "home/notice/EventNotice.h"
#include "home/notice/Notice.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterNoticeScreens() {
  RegisterNoticePopups(PopupRegistry::Shared());
}

void RegisterNoticePopups(PopupRegistry& registry) {
  registry.Register<popup::Notice>(
      NoticeTemplate(), [](Notice& popup, PopupOkDelegate onOK) { popup.Show(std::move(onOK)); });
  // No onOK is passed on here, so closing a single detail calls nothing back.
  registry.Register<popup::NoticeDetail>(
      NoticeTemplate(), [](Notice& popup, std::string title, std::string body, std::string imgUrl,
                           std::string dispDt) { popup.Show(false, title, body, imgUrl, dispDt); });
  registry.Register<popup::EventNotice>(
      EventNoticeTemplate(),
      [](EventNotice& popup, PopupOkDelegate onOK) { popup.Show(std::move(onOK)); });
  registry.Register<popup::EventNoticeDetail>(
      EventNoticeTemplate(),
      [](EventNotice& popup, std::string title, std::string body, std::string imgUrl,
         std::string dispDt) { popup.Show(false, title, body, imgUrl, dispDt); });
}
