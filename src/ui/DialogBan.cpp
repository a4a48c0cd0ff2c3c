/*
 * Shows the server's ban message and offers two exits: back to the title, or a mail to support.
 * Both handlers share answered_, so the first press decides and later ones do nothing. The mail
 * text is put together from the account id, the app version and the device, followed by headings
 * for the player to fill in.
 */
#include "ui/DialogBan.h"

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "platform/Device.h"
#include "platform/UrlOpener.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"
#include "ui/UiAppService.h"

void DialogBan::Show(const std::string& msg) {
  if (txtMessage) txtMessage->text = CutServerText(msg);
}

void DialogBan::OnOk() {
  if (answered_) return;
  // Set before Close, so a second press in the same frame cannot load the title twice.
  answered_ = true;
  popupsound::Button();
  Close();
  UiAppService::LoadTitle();
}

// Static and built from global data alone, so OnSupport can call it after Close, when the popup
// may be gone.
std::string DialogBan::SupportMailBody() {
  std::string body;
  body += "※以下は削除しないで下さい \n\n";
  body += "UserId：" + GameData::Instance().encryptUserId + "\n";
  body += "お問い合わせ種別：アカウント状況に関して\n";
  body += std::string("アプリバージョン   ：") + platform::Device::kAppVersion + "\n";
  body += "Device   : " + platform::Device::Model() + "\n";
  body += "OS       : " + platform::Device::OperatingSystem() + "\n";
  body += "Language : " + platform::Device::SystemLanguage() + "\n";
  // A line of 80 hyphens parts the data filled in here from the headings the player completes.
  body += std::string(80, '-') + "\n\n";
  body += "＜お問い合わせ内容＞\n";
  body += "設定されているプレイヤー名：\n";
  body += "登録メールアドレス：\n";
  body += "最終プレイ日時：\n";
  body += "質問内容：\n";
  return body;
}

void DialogBan::OnSupport() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  Close();
  // Stays empty when the master data or its URL list is not loaded; the opener is called all the
  // same.
  std::string address;
  if (MasterData* master = MasterData::Instance(); master && master->mstUrlList)
    address = master->mstUrlList->GetUrl(MstUrl::SUPPORT_MAILADDRESS);
  // The opener checks the address and refuses anything that is not one.
  platform::UrlOpener::Shared().OpenMailer(address, kSupportSubject, SupportMailBody());
}

engine::Template<DialogBan> DialogBanTemplate() {
  return {"DialogBan", [](engine::Node& root) -> DialogBan& {
            popupui::Panel(root, {560, 480});
            auto& self = root.AddComponent<DialogBan>();
            self.txtMessage =
                popupui::Text(root, "txtMessage", {.pos = {0, 70}, .size = {500, 300}}, 22, "");
            popupui::CaptionButton(root, "btnOK", {.pos = {130, -180}, .size = {220, 72}}, "OK")
                .onClick.AddListener([&self] { self.OnOk(); });
            popupui::CaptionButton(root, "btnSupport", {.pos = {-130, -180}, .size = {220, 72}},
                                   "お問い合わせ", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnSupport(); });
            return self;
          }};
}
