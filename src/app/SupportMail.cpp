/*
 * Finds the first valid support address and opens the mail program with it, or shows a dialog when
 * that fails.
 */
#include "app/SupportMail.h"

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "foundation/ConstDefine.h"
#include "platform/UrlCheck.h"
#include "platform/UrlOpener.h"
#include "ui/MenuPopup.h"

std::string SupportMail::Address() {
  if (MasterData* master = MasterData::Instance(); master && master->mstUrlList) {
    if (auto record = master->mstUrlList->FindByType(MstUrl::SUPPORT_MAILADDRESS)) {
      // A record that fails the check is passed over, and the address from ConstDefine gets its
      // turn under the same check.
      if (platform::UrlCheck::IsValidMailAddress(record->url)) return record->url;
    }
  }
  std::string fallback = ConstDefine::MAIL_Support();
  if (platform::UrlCheck::IsValidMailAddress(fallback)) return fallback;
  return "";
}

bool SupportMail::Open(std::string_view subject, std::string_view body) {
  std::string address = Address();
  if (!address.empty() && platform::UrlOpener::Shared().OpenMailer(address, subject, body))
    return true;
  MenuPopup::ShowDialogOK("", kCannotCompose, nullptr, false);
  return false;
}
