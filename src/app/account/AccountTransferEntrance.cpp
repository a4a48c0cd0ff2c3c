/*
 * Lets the player choose how to bring game data over and runs the LINE and Apple transfers itself,
 * while mail is handed to a popup of its own. The LINE path goes from the login to an access
 * token, to a device key if there is none, and then to the transfer request; lineToken_ carries
 * the token across the key request. Both direct transfers end in AfterTransfer, which reports a
 * failure through onFinish or opens the completion popup. Closing by the button reports the
 * transfer flag that the mail form left behind.
 */
#include "app/account/AccountTransferEntrance.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/transferGameDataByApple.h"
#include "api/protocol/transferGameDataByLine.h"
#include "data/GameData.h"
#include "platform/Device.h"
#include "platform/LineLogin.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// Resets the flag so that a plain close reports false, and sets which rows are visible: mail and
// LINE, not Apple.
void AccountTransferEntrance::ShowTransferEntrance(OnFinish finish) {
  onFinish = std::move(finish);
  transfer = false;
  if (goTransferApple) goTransferApple->SetActive(false);
  if (goTransferMail) goTransferMail->SetActive(true);
  if (goTransferLine) goTransferLine->SetActive(true);
}

void AccountTransferEntrance::OnMail() {
  popupsound::Button();
  // The mail form answers later, so the callback holds a Ref and checks it before writing. The
  // result is just stored here; OnClose passes it on.
  engine::Ref<AccountTransferEntrance> self(this);
  MenuPopup::ShowAccountTransfer([self](bool b) {
    if (AccountTransferEntrance* e = self.get()) e->transfer = b;
  });
}

void AccountTransferEntrance::OnLine() {
  popupsound::Button();
  Indicator::Show(1.0f);
  engine::Ref<AccountTransferEntrance> self(this);
  platform::LineLogin::Shared().Login(
      {"profile", "openid"}, [self](const platform::LineLogin::LoginResult& r) {
        AccountTransferEntrance* e = self.get();
        // The entrance may be gone by the time the login answers. The indicator is hidden in
        // either case, but the dialog appears for a failed login alone: a good login with no
        // entrance left ends silently.
        if (!r.ok() || !e) {
          Indicator::Hide();
          if (!r.ok()) MenuPopup::ShowDialogOK("", kLineLoginCancelled, nullptr, false);
          return;
        }
        // Kept in a member because the key request below answers after this callback has returned.
        e->lineToken_ = r.accessToken;
        if (GameData::Instance().checkDeviceKey()) {
          e->TransferByLine();
          return;
        }
        Client* client = Client::Instance();
        // If the key request cannot start, OnDeviceKey will not run, so the token and the
        // indicator are cleaned up on the spot.
        if (!client ||
            !client->CreateDeviceKey(IndicatorReply(e, &AccountTransferEntrance::OnDeviceKey))) {
          e->lineToken_.clear();
          Indicator::Hide();
        }
      });
}

void AccountTransferEntrance::OnDeviceKey(ClientBase::RESULTTYPE r,
                                          std::shared_ptr<mallowfen::protocol::createDeviceKey> m) {
  // The entrance stays open after this error and onFinish is not called, so the player can pick a
  // method again or close it.
  if (r != ClientBase::SUCCESS) {
    lineToken_.clear();
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  TransferByLine();
}

void AccountTransferEntrance::TransferByLine() {
  // Takes the token and empties the member in one step, so it does not outlast this attempt even
  // when the request fails to start.
  std::string token = std::exchange(lineToken_, "");
  Client* client = Client::Instance();
  if (client && client->TransferGameDataByLine(
                    token, IndicatorReply(this, &AccountTransferEntrance::OnTransferLine))) {
    Indicator::Show(1.0f);
  } else {
    // OnLine has already put the indicator up, so it must come down when no request is running.
    Indicator::Hide();
  }
}

void AccountTransferEntrance::OnTransferLine(
    ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::transferGameDataByLine> m) {
  AfterTransfer(r, std::move(m), AccountTransferType::line);
}

void AccountTransferEntrance::AfterTransfer(ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr m,
                                            AccountTransferType type) {
  // Clearing the stack runs no callback: a caller waiting for this entrance
  // (the title, whose buttons are hidden meanwhile) hears of the failure
  // before it.
  if (r != ClientBase::SUCCESS) {
    // Taking the callback out leaves onFinish null, so it cannot be called a second time for the
    // same entrance.
    OnFinish cb = std::exchange(onFinish, nullptr);
    if (cb) cb(false);
  }
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  // Opened after CloseAll, which would otherwise take it down too. On this path onFinish is not
  // called.
  MenuPopup::ShowAccountTransferComp(type);
}

void AccountTransferEntrance::OnApple() {
  // Sign in with Apple is not offered on this platform.
}

void AccountTransferEntrance::TransferGameDataByApple(const std::string& idToken) {
  Client* client = Client::Instance();
  if (client && client->TransferGameDataByApple(
                    platform::Device::Model(), idToken,
                    IndicatorReply(this, &AccountTransferEntrance::OnTransferApple)))
    Indicator::Show(1.0f);
}

void AccountTransferEntrance::OnTransferApple(
    ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::transferGameDataByApple> m) {
  AfterTransfer(r, std::move(m), AccountTransferType::apple);
}

void AccountTransferEntrance::OnClose() {
  popupsound::Button();
  Close();
  OnFinish cb = std::exchange(onFinish, nullptr);
  // Reports what the mail form last left in the flag, or false if it never answered.
  if (cb) cb(transfer);
}

engine::Template<AccountTransferEntrance> AccountTransferEntranceTemplate() {
  return {
      "AccountTransferEntrance", [](engine::Node& root) -> AccountTransferEntrance& {
        popupui::Panel(root, {600, 640});
        auto& self = root.AddComponent<AccountTransferEntrance>();
        popupui::Text(root, "txtTitle", {.pos = {0, 260}, .size = {540, 50}}, 28, "データ引き継ぎ");
        // Each button sits in a named box, and it is the box that gets shown or hidden. The boxes
        // are 100 high and 120 apart (130, 10, -110), which leaves gaps of 20.
        auto row = [&root](const char* name, float y, const char* caption) -> engine::Button& {
          engine::Node& n = ui::Box(root, name, {.pos = {0, y}, .size = {560, 100}});
          return popupui::CaptionButton(n, "btn", {.size = {420, 80}}, caption);
        };
        row("goTransferMail", 130, "メールアドレスで引き継ぐ").onClick.AddListener([&self] {
          self.OnMail();
        });
        row("goTransferLine", 10, "LINEで引き継ぐ").onClick.AddListener([&self] { self.OnLine(); });
        row("goTransferApple", -110, "Appleで引き継ぐ").onClick.AddListener([&self] {
          self.OnApple();
        });
        // Looked up by the names given to row above; a renamed row has to be renamed here as well.
        self.goTransferMail = root.Find("goTransferMail");
        self.goTransferLine = root.Find("goTransferLine");
        self.goTransferApple = root.Find("goTransferApple");
        self.goTransferApple->SetActive(false);
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -250}, .size = {220, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
