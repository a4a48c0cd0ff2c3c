/*
 * Runs the account link screen: it shows the player's id and name and starts the mail, LINE and
 * Apple flows. The row flags and texts are copies of the player data; RefreshRows takes them and
 * Update compares them each frame, so the reply handlers do not redraw the mail and LINE rows
 * themselves. The LINE flows go through the platform login first and the server second. Callbacks
 * that can outlive the screen hold a Ref and check it before they touch the screen.
 */
#include "app/account/AccountRegistrationEntrance.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/cancelLineAccount.h"
#include "api/protocol/registerAppleAccount.h"
#include "api/protocol/registerLineAccount.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/text/Text.h"
#include "platform/LineLogin.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {

// Null when there is no player data, so callers test the result. The pointer is fetched anew on
// each use and not stored.
userData* Player() {
  return GameData::Instance()._userData.get();
}

void SetActive(engine::Ref<engine::Node>& n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace

// Fills in the id and name, which Update does not follow; call it again if either changes while
// the screen is open.
void AccountRegistrationEntrance::ShowEntrance() {
  if (txtUserId) txtUserId->text = GameData::Instance().encryptUserId;
  if (txtPlayerName) txtPlayerName->text = Player() ? Player()->playerName : std::string();
  RefreshRows();
}

// Copies the player data into the members, then derives from the copies what is visible. Update
// relies on every field it compares being copied here, or it would refresh on every frame.
void AccountRegistrationEntrance::RefreshRows() {
  const userData* p = Player();
  // Mail row: exactly one of offered, waiting and registered shows.
  canRegisterAccount = p && p->canRegisterAccount;
  password = p ? p->password : std::string();
  mailAddress = p ? p->mailAddress : std::string();
  const bool waiting = !canRegisterAccount && password.empty() && mailAddress.empty();
  const bool registered = !canRegisterAccount && !waiting;
  SetActive(goActive, canRegisterAccount);
  SetActive(goWait, waiting);
  SetActive(registration.goParent, registered);
  if (registered) {
    if (registration.txtMail) registration.txtMail->text = mailAddress;
    if (registration.txtPass) registration.txtPass->text = password;
  }
  // LINE row.
  canRegisterLineAccount = p && p->canRegisterLineAccount;
  // The unlink panel shows exactly when linking is not offered, the same condition that OnLine and
  // OnLineCancel test.
  SetActive(lineWait, !canRegisterLineAccount);
  // Apple row: kept, never shown here.
  canRegisterAppleAccount = p && p->canRegisterAppleAccount;
}

void AccountRegistrationEntrance::Update() {
  const userData* p = Player();
  // Without player data the rows keep their last state.
  if (!p) return;
  // Compares the live data with the copies, so nodes and texts are touched only after a change.
  // After RefreshRows the two sides are equal and the next frame does nothing.
  if (p->canRegisterAccount != canRegisterAccount || p->password != password ||
      p->mailAddress != mailAddress || p->canRegisterLineAccount != canRegisterLineAccount ||
      p->canRegisterAppleAccount != canRegisterAppleAccount)
    RefreshRows();
}

void AccountRegistrationEntrance::OnMail() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  AccountRegistrationAttention* attention =
      manager ? manager->AddChild(nullptr, prefabAccountRegistrationAttention) : nullptr;
  // If the notes cannot be opened, the form opens directly, so the player is not stuck.
  if (!attention) {
    MenuPopup::ShowAccountRegistration();
    return;
  }
  // The lambda captures nothing, so it works even if this screen has closed by then.
  attention->onOk = [] { MenuPopup::ShowAccountRegistration(); };
}

void AccountRegistrationEntrance::OnLine() {
  // Linking is possible only while it is offered. OnLineCancel has the opposite guard, so one of
  // the two handlers acts at a time.
  if (!canRegisterLineAccount) return;
  popupsound::Button();
  // Shown before the login starts and kept up across both steps, the LINE login and the server
  // request. Each path that ends without a request has to hide it.
  Indicator::Show(1.0f);
  engine::Ref<AccountRegistrationEntrance> self(this);
  platform::LineLogin::Shared().Login(
      {"profile", "openid"}, [self](const platform::LineLogin::LoginResult& r) {
        // A failed login needs nothing from the screen, so the message appears even if the screen
        // is gone.
        if (!r.ok()) {
          Indicator::Hide();
          MenuPopup::ShowDialogOK("", kLineLoginCancelled, nullptr, false);
          return;
        }
        AccountRegistrationEntrance* e = self.get();
        Client* client = Client::Instance();
        // The order of the tests matters: the screen and the client are checked before either is
        // used. Hide runs if one is absent or the client refuses the request; an accepted request
        // leaves the indicator up for the reply.
        if (!e || !client ||
            !client->RegisterLineAccount(
                r.accessToken, IndicatorReply(e, &AccountRegistrationEntrance::OnRegisterLine)))
          Indicator::Hide();
      });
}

void AccountRegistrationEntrance::OnRegisterLine(
    ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::registerLineAccount> m) {
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  // Only announces the link. The row itself changes when Update sees the new flag in the player
  // data.
  MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType::line, false, nullptr);
}

void AccountRegistrationEntrance::OnLineCancel() {
  if (canRegisterLineAccount) return;
  popupsound::Button();
  engine::Ref<AccountRegistrationEntrance> self(this);
  // Passing true selects the unlink question. Its answer comes back as yes for unlink and no for
  // keep, and is dropped if this screen has closed.
  MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType::line, true, [self](bool yes) {
    if (AccountRegistrationEntrance* e = self.get()) e->Unlink(yes);
  });
}

// Unlinks in two steps: LINE logout first, then the request to the server. The server is asked
// only after the logout succeeded, so a failed logout changes nothing there.
void AccountRegistrationEntrance::Unlink(bool yes) {
  if (!yes) return;
  engine::Ref<AccountRegistrationEntrance> self(this);
  platform::LineLogin::Shared().Logout([self](const platform::LineLogin::LogoutResult& r) {
    if (!r.ok) {
      // The link stays in place.
      MenuPopup::ShowDialogOK("", std::string(kLineLogoutFailed) + r.message, nullptr, false);
      return;
    }
    AccountRegistrationEntrance* e = self.get();
    Client* client = Client::Instance();
    // The indicator starts only once the request is accepted; a closed screen or an absent client
    // ends the flow quietly.
    if (e && client &&
        client->CancelLineAccount(IndicatorReply(e, &AccountRegistrationEntrance::OnCancelLine)))
      Indicator::Show(1.0f);
  });
}

void AccountRegistrationEntrance::OnCancelLine(
    ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::cancelLineAccount> m) {
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  MenuPopup::ShowDialogOK("", kLineUnlinked, nullptr, false);
}

void AccountRegistrationEntrance::OnApple() {
  // Sign in with Apple is not offered on this platform.
}

// Sends the sign-in response, at first with isForceRegist false. If the server asks for
// confirmation and the player agrees, OnRegisterApple calls this again with the same response and
// true.
void AccountRegistrationEntrance::RegisterAppleAccount(const std::string& appleResponse,
                                                       bool isForceRegist,
                                                       const std::string& /*siwaUserId*/) {
  Client* client = Client::Instance();
  if (!client) return;
  // Kept only until the server has answered (a forced repeat needs it).
  appleResponse_ = appleResponse;
  // The response is stored before this call so that the reply handler can find it. If the request
  // is refused no handler will run, so the member is cleared here.
  if (client->RegisterAppleAccount(
          appleResponse, isForceRegist,
          IndicatorReply(this, &AccountRegistrationEntrance::OnRegisterApple)))
    Indicator::Show(1.0f);
  else
    appleResponse_.clear();
}

void AccountRegistrationEntrance::OnRegisterApple(
    ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::registerAppleAccount> m) {
  // Takes the response out of the member before any branch, so it is empty again after success,
  // failure or a question. From here only the local and the dialog's copy hold it.
  std::string response = std::exchange(appleResponse_, "");
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  // A successful reply can still be a question: isConfirm means that nothing is announced yet and
  // the player must decide. The message is tested for null before it is read.
  if (m && m->isConfirm) {
    engine::Ref<AccountRegistrationEntrance> self(this);
    MenuPopup::ShowDialogOKCancel(
        "", kAppleConfirm,
        [self, response](bool yes) {
          if (AccountRegistrationEntrance* e = self.get(); e && yes)
            e->RegisterAppleAccount(response, true, "");
        },
        false);
    return;
  }
  // Set here because RefreshRows does not touch this node.
  SetActive(goAppleSet, true);
  MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType::apple, false, nullptr);
}

void AccountRegistrationEntrance::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<AccountRegistrationEntrance> AccountRegistrationEntranceTemplate() {
  return {
      "AccountRegistrationEntrance", [](engine::Node& root) -> AccountRegistrationEntrance& {
        popupui::Panel(root, {600, 900});
        auto& self = root.AddComponent<AccountRegistrationEntrance>();
        self.prefabAccountRegistrationAttention = AccountRegistrationAttentionTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 400}, .size = {540, 50}}, 28, "アカウント連携");
        popupui::Text(root, "labelUserId", {.pos = {-170, 330}, .size = {200, 40}}, 22,
                      "ユーザーID");
        self.txtUserId =
            &ui::PlainLabel(root, "txtUserId", {.pos = {100, 330}, .size = {340, 40}}, 22);
        popupui::Text(root, "labelName", {.pos = {-170, 280}, .size = {200, 40}}, 22,
                      "プレイヤー名");
        self.txtPlayerName =
            &ui::PlainLabel(root, "txtPlayerName", {.pos = {100, 280}, .size = {340, 40}}, 22);
        // Runs after both labels exist, since it goes through the Refs that were just assigned.
        for (engine::Text* t : {self.txtUserId.get(), self.txtPlayerName.get()})
          t->SetColor(popupui::kInk);

        // Mail row.
        engine::Node& mail = ui::Box(root, "mailParent", {.pos = {0, 140}, .size = {560, 200}});
        popupui::Text(mail, "txtMailTitle", {.pos = {0, 80}, .size = {540, 36}}, 24,
                      "メールアドレスで連携");
        engine::Node& active = ui::Box(mail, "goActive", {.pos = {0, -20}, .size = {560, 140}});
        popupui::CaptionButton(active, "btnMail", {.size = {300, 72}}, "登録する")
            .onClick.AddListener([&self] { self.OnMail(); });
        engine::Node& wait = ui::Box(mail, "goWait", {.pos = {0, -20}, .size = {560, 140}});
        popupui::Text(wait, "Text", ui::Fill(), 22, "現在は登録できません");
        engine::Node& reg = ui::Box(mail, "registration", {.pos = {0, -20}, .size = {560, 140}});
        engine::Node& regParent = ui::Box(reg, "goParent", {.size = {560, 140}});
        self.registration.goParent = &regParent;
        self.registration.txtMail =
            &ui::PlainLabel(regParent, "txtMail", {.pos = {0, 30}, .size = {540, 40}}, 22);
        self.registration.txtPass =
            &ui::PlainLabel(regParent, "txtPass", {.pos = {0, -20}, .size = {540, 40}}, 22);
        for (engine::Text* t : {self.registration.txtMail.get(), self.registration.txtPass.get()})
          t->SetColor(popupui::kInk);
        self.goActive = &active;
        self.goWait = &wait;
        // All three mail states start hidden; RefreshRows turns on the one that applies, so
        // ShowEntrance should follow the build.
        for (engine::Node* n : {&active, &wait, &regParent})
          n->SetActive(false);

        // LINE row: the link button, covered once linked by the unlink row.
        engine::Node& line = ui::Box(root, "lineParent", {.pos = {0, -80}, .size = {560, 180}});
        self.lineParent = &line;
        popupui::Text(line, "txtLineTitle", {.pos = {0, 60}, .size = {540, 36}}, 24, "LINEで連携");
        popupui::CaptionButton(line, "btnLine", {.pos = {0, -20}, .size = {300, 72}}, "連携する")
            .onClick.AddListener([&self] { self.OnLine(); });
        // Created after btnLine at the same position, with a panel of its own, so it lies over the
        // link button when active. RefreshRows then needs to switch only this node and not the
        // button.
        engine::Node& lineWait = ui::Box(line, "lineWait", {.pos = {0, -20}, .size = {560, 100}});
        popupui::Panel(lineWait, {560, 100});
        popupui::CaptionButton(lineWait, "btnLineCancel", {.size = {300, 72}}, "連携解除",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnLineCancel(); });
        self.lineWait = &lineWait;

        // Apple row: hidden on this platform.
        engine::Node& apple =
            ui::Box(root, "goAppleParent", {.pos = {0, -250}, .size = {560, 140}});
        popupui::CaptionButton(apple, "btnApple", {.size = {300, 72}}, "Appleで連携")
            .onClick.AddListener([&self] { self.OnApple(); });
        engine::Node& appleSet = ui::Box(apple, "goAppleSet", {.pos = {0, -50}, .size = {540, 40}});
        popupui::Text(appleSet, "Text", ui::Fill(), 20, "連携済み");
        // Hidden separately from its parent, so showing the row later would not also show the
        // linked mark.
        appleSet.SetActive(false);
        apple.SetActive(false);
        self.goAppleParent = &apple;
        self.goAppleSet = &appleSet;

        popupui::CaptionButton(root, "btnClose", {.pos = {0, -380}, .size = {220, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
