/*
 * Shows the mail address and masked password for a last check, then asks the server to move the
 * game data to this device. Fill stores the values that SendTransfer later sends. OnOK goes
 * straight to SendTransfer when the device has a key; otherwise it requests one and OnDeviceKey
 * carries on from there. The sending_ flag spans both requests and is dropped on every failure and
 * on the final reply.
 */
#include "app/account/AccountTransferConf.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/transferGameData.h"
#include "data/GameData.h"
#include "engine/text/Text.h"
#include "platform/Device.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. The bytes 61
// C3 A9 (a, é) give two marks, since A9 & C0 is 80; an empty password gives an empty string.
std::string AccountTransferConf::Masked(const std::string& password) {
  std::string shown;
  for (std::size_t i = 0; i < password.size(); ++i) {
    // One mark per character, not per byte.
    if ((static_cast<unsigned char>(password[i]) & 0xC0) != 0x80) shown += "*";
  }
  return shown;
}

void AccountTransferConf::Fill(const std::string& mail, const std::string& pass) {
  mailadress = mail;
  password = pass;
  if (textMailAdress) textMailAdress->text = mailadress;
  // The password was typed into a masked field; it is not shown here either.
  if (textPassword) textPassword->text = Masked(password);
}

void AccountTransferConf::OnOK() {
  // A second tap while a request is running would send the transfer twice.
  if (sending_) return;
  popupsound::Button();
  sending_ = true;
  if (GameData::Instance().checkDeviceKey()) {
    SendTransfer();
    return;
  }
  Client* client = Client::Instance();
  if (client && client->CreateDeviceKey(IndicatorReply(this, &AccountTransferConf::OnDeviceKey))) {
    Indicator::Show(1.0f);
  } else {
    // No client, or a request that was not started, means no reply will come to clear the flag, so
    // it is cleared here and OK can be pressed again.
    sending_ = false;
  }
}

void AccountTransferConf::OnDeviceKey(ClientBase::RESULTTYPE r,
                                      std::shared_ptr<mallowfen::protocol::createDeviceKey> m) {
  if (r != ClientBase::SUCCESS) {
    sending_ = false;
    Close();
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  SendTransfer();
}

void AccountTransferConf::SendTransfer() {
  Client* client = Client::Instance();
  if (client && client->TransferGameData(platform::Device::Model(), mailadress, password,
                                         IndicatorReply(this, &AccountTransferConf::OnTransfer))) {
    Indicator::Show(1.0f);
  } else {
    sending_ = false;
  }
}

void AccountTransferConf::OnTransfer(ClientBase::RESULTTYPE r,
                                     std::shared_ptr<mallowfen::protocol::transferGameData> m) {
  sending_ = false;
  // The password is dropped as soon as the reply is in, on success and on failure alike.
  password.clear();
  Close();
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  // Reached on success only: after an error the popups under this one stay open. The stack has to
  // be cleared before the completion popup opens, or that popup would be closed with the rest.
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
  MenuPopup::ShowAccountTransferComp(AccountTransferType::mail);
}

void AccountTransferConf::OnCancel() {
  popupsound::Cancel();
  Close();
}

engine::Template<AccountTransferConf> AccountTransferConfTemplate() {
  return {
      "AccountTransferConf", [](engine::Node& root) -> AccountTransferConf& {
        popupui::Panel(root, {600, 520});
        auto& self = root.AddComponent<AccountTransferConf>();
        popupui::Text(root, "txtTitle", {.pos = {0, 200}, .size = {540, 50}}, 28,
                      "この内容で引き継ぎますか？");
        popupui::Text(root, "labelMail", {.pos = {0, 130}, .size = {540, 36}}, 20,
                      "メールアドレス");
        engine::Text& mail =
            ui::PlainLabel(root, "textMailAdress", {.pos = {0, 90}, .size = {540, 40}}, 22);
        popupui::Text(root, "labelPassword", {.pos = {0, 30}, .size = {540, 36}}, 20, "パスワード");
        engine::Text& pass =
            ui::PlainLabel(root, "textPassword", {.pos = {0, -10}, .size = {540, 40}}, 22);
        // The two values get the ink colour explicitly, as they are made with PlainLabel and not
        // with popupui::Text like the captions.
        for (engine::Text* t : {&mail, &pass})
          t->SetColor(popupui::kInk);
        self.textMailAdress = &mail;
        self.textPassword = &pass;
        popupui::CaptionButton(root, "btnOK", {.pos = {130, -190}, .size = {220, 72}}, "OK")
            .onClick.AddListener([&self] { self.OnOK(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -190}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
