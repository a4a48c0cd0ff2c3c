/*
 * Runs the form that takes a mail address and password for an account transfer. Update reads both
 * inputs each frame and enables OK only while their lengths are in range; OK passes them to a
 * confirmation popup on top of the form. Cancel and the forgotten password button close the form
 * and report false. Show stores the callback for that report, so it must run before the player can
 * leave.
 */
#include "app/account/AccountTransfer.h"

#include <utility>

#include "app/AppWidgets.h"
#include "app/SupportMail.h"
#include "data/GameData.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "platform/Device.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

bool AccountTransfer::IsValid(const std::string& mail, const std::string& pass) {
  // Lengths are in UTF-16 units, not bytes: a Japanese kana counts 1 though it takes 3 bytes in
  // UTF-8, and most emoji count 2 or more. Only length is checked, not the form of the address.
  const int m = engine::InputField::Utf16Length(mail);
  const int p = engine::InputField::Utf16Length(pass);
  return m >= kMailMin && m <= kMailMax && p >= kPasswordMin && p <= kPasswordMax;
}

// Builds a mail with blanks for the player to fill in, followed by device data and the user id.
// The line between them asks the player not to delete what follows, as support needs it to
// identify the account.
std::string AccountTransfer::ForgottenMailBody() {
  std::string body;
  body += "1.「設定されているプレイヤー名と現在のランク」\n";
  body += "プレイヤー名： \n";
  body += "ランク： \n\n";
  body += "2.「登録メールアドレス」 \n\n";
  body += "3.「秘密の質問の答え」 \n\n";
  body += "\n※以下は削除しないで下さい \n\n";
  body += "Device   : " + platform::Device::Model() + "\n";
  body += "OS       : " + platform::Device::OperatingSystem() + "\n";
  body += "Language : " + platform::Device::SystemLanguage() + "\n";
  body += "UserId : " + GameData::Instance().encryptUserId + "\n\n";
  return body;
}

void AccountTransfer::Show(OnFinish finish) {
  onFinish = std::move(finish);
}

void AccountTransfer::TakeInputs() {
  // An input that is not set counts as empty text.
  mailadress = inputMailAdress ? inputMailAdress->text() : std::string();
  password = inputPassword ? inputPassword->text() : std::string();
}

void AccountTransfer::Update() {
  TakeInputs();
  // Checked every frame, so the button follows typing, pasting and deleting without a change
  // event.
  if (btn_OK) btn_OK->SetInteractable(IsValid(mailadress, password));
}

void AccountTransfer::Finish(bool b) {
  // The callback is taken out of the member before it is called, so a second Finish, even one from
  // inside the callback, does nothing. A new Show sets it again.
  OnFinish cb = std::exchange(onFinish, nullptr);
  if (cb) cb(b);
}

void AccountTransfer::OnOK() {
  // Reads the inputs again, so the confirmation gets the text as it is at the press and not as of
  // the last Update.
  TakeInputs();
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  AccountTransferConf* conf =
      manager ? manager->AddChild(nullptr, prefabAcountTakeoveConf) : nullptr;
  // The form stays open beneath the confirmation and onFinish is left untouched. If the popup
  // could not be added, the press has no further effect.
  if (conf) conf->Fill(mailadress, password);
}

void AccountTransfer::OnCancel() {
  popupsound::Cancel();
  Close();
  Finish(false);
}

void AccountTransfer::OnSupport() {
  Close();
  // Leaving for support counts as not transferred, so the caller hears false before the mail
  // opens.
  Finish(false);
  SupportMail::Open(kForgottenSubject, ForgottenMailBody());
}

engine::Template<AccountTransfer> AccountTransferTemplate() {
  return {
      "AccountTransfer", [](engine::Node& root) -> AccountTransfer& {
        popupui::Panel(root, {600, 700});
        auto& self = root.AddComponent<AccountTransfer>();
        self.prefabAcountTakeoveConf = AccountTransferConfTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 290}, .size = {540, 50}}, 28,
                      "メールアドレスで引き継ぎ");
        popupui::Text(root, "labelMail", {.pos = {0, 210}, .size = {540, 36}}, 22,
                      "メールアドレス");
        self.inputMailAdress = &appui::Input(
            root, "inputMailAdress", {.pos = {0, 150}, .size = {520, 64}}, "example@example.com");
        popupui::Text(root, "labelPassword", {.pos = {0, 70}, .size = {540, 36}}, 22, "パスワード");
        self.inputPassword = &appui::Input(root, "inputPassword",
                                           {.pos = {0, 10}, .size = {520, 64}}, "8〜16文字", true);
        popupui::CaptionButton(root, "btnSupport", {.pos = {0, -90}, .size = {420, 64}},
                               "パスワードを忘れた方はこちら", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnSupport(); });
        // The reference is kept because Update needs the button later to switch it on and off.
        engine::Button& ok =
            popupui::CaptionButton(root, "btn_OK", {.pos = {130, -260}, .size = {220, 72}}, "OK");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.btn_OK = &ok;
        popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -260}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
