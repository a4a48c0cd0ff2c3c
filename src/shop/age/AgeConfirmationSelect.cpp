/*
 * Lets the player choose an age bracket, has the choice confirmed and registers it with the
 * server. A tap opens AgeConfirmation over the hidden selection; "no" brings the selection back,
 * "yes" sends the request. The popup stays alive until OnRegisterAge gets the reply, then closes
 * and reports true on success, or false once the error dialog is answered. Closing by the button
 * reports false without a request.
 */
#include "shop/age/AgeConfirmationSelect.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/registerAge.h"
#include "engine/scene/Node.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AgeConfirmationSelect::ShowAgeConfirmationSelect(PopupOkCancelDelegate onOkCancel) {
  onOkCancelDelegate = std::move(onOkCancel);
}

void AgeConfirmationSelect::OnAgeClick(int ageType) {
  popupsound::Button();
  ShowAgeConfirmation(static_cast<AgeType>(ageType));
}

void AgeConfirmationSelect::ShowAgeConfirmation(AgeType ageType) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  AgeConfirmation* question = manager->AddChild(nullptr, ageConfirmationTemplate);
  if (!question) return;
  // Hidden, it stays on the stack: the backdrop stays.
  node().SetActive(false);
  engine::Ref<AgeConfirmationSelect> self(this);
  // The selection is hidden before this call because the question may answer inside it: for an
  // unknown bracket OnAnswer(false) runs at once and shows the selection again. In the other order
  // it would end up hidden.
  question->ShowAgeConfirmation(ageType, [self, ageType](bool yes) {
    if (self) self->OnAnswer(yes, ageType);
  });
}

void AgeConfirmationSelect::OnAnswer(bool yes, AgeType ageType) {
  Client* client = Client::Instance();
  // The && order matters: RegisterAge is reached just on "yes" and with a client, so "no" sends
  // nothing. A false result from it falls through to the retry below.
  if (yes && client &&
      client->RegisterAge(ageType, IndicatorReply(this, &AgeConfirmationSelect::OnRegisterAge))) {
    // The selection leaves the screen now and the stack when the server
    // has answered, so that the answer still has its owner.
    registering_ = true;
    node().SetActive(false);
    Indicator::Show(1.0f);
    return;
  }
  // No, or a registration that was not sent: the player chooses anew.
  node().SetActive(true);
}

void AgeConfirmationSelect::OnActivate(bool b) {
  // While a registration is pending, a request to activate is passed on as false. Otherwise the
  // selection could reappear when the question above it closes, and a second bracket could be
  // tapped.
  AbstractPopup::OnActivate(b && !registering_);
}

void AgeConfirmationSelect::OnRegisterAge(
    ClientBase::RESULTTYPE result, std::shared_ptr<mallowfen::protocol::registerAge> message) {
  // The delegate is copied before Close, as the popup's members should not be relied on
  // afterwards. The error dialog's callback captures this copy and not the popup, so it can still
  // report false later.
  PopupOkCancelDelegate answer = onOkCancelDelegate;
  Close();
  if (result == ClientBase::SUCCESS) {
    if (answer) answer(true);
    return;
  }
  MenuPopup::ShowAPIErrorDialog(
      result, message,
      [answer](int) {
        if (answer) answer(false);
      },
      false);
}

void AgeConfirmationSelect::OnClose() {
  popupsound::Button();
  // Here the popup closes first and answers second, so the receiver can open another popup without
  // this one still on the stack.
  PopupOkCancelDelegate answer = onOkCancelDelegate;
  Close();
  if (answer) answer(false);
}

engine::Template<AgeConfirmationSelect> AgeConfirmationSelectTemplate() {
  return {
      "AgeConfirmationSelect", [](engine::Node& root) -> AgeConfirmationSelect& {
        popupui::Panel(root, {580, 620});
        auto& self = root.AddComponent<AgeConfirmationSelect>();
        self.ageConfirmationTemplate = AgeConfirmationTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 250}, .size = {520, 50}}, 30, "年齢確認");
        popupui::Text(
            root, "txtMsg", {.pos = {0, 165}, .size = {520, 100}}, 22,
            "ご購入の前に年齢を選択してください。\n未成年の方は月々の購入金額に上限があります。");
        // The ageType values 1 to 3 are the brackets QuestionOf knows. The buttons are 80 high and
        // stand 100 apart, which leaves gaps of 20.
        const struct {
          const char* name;
          const char* caption;
          int ageType;
          float y;
        } buttons[] = {{"btnOver", "18歳以上", 1, 50},
                       {"btnMiddle", "16歳〜17歳", 2, -50},
                       {"btnUnder", "16歳未満", 3, -150}};
        for (const auto& b : buttons) {
          // Copied into a local and captured by value, because the table is gone once the
          // template's build function returns, while the listener runs at a later tap.
          const int ageType = b.ageType;
          popupui::CaptionButton(root, b.name, {.pos = {0, b.y}, .size = {360, 80}}, b.caption)
              .onClick.AddListener([&self, ageType] { self.OnAgeClick(ageType); });
        }
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -250}, .size = {220, 64}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
