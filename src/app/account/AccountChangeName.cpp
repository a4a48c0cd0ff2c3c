/*
 * Lets the player type a new name, checks it and asks the server for the change. OnValueChange and
 * OnEndEdit tidy the text during and after typing, Update sets the OK button from the same field
 * every frame, and OnOK checks the length again before sending. OnResult closes the popup on
 * success and leaves it open on failure, ready for another try.
 */
#include "app/account/AccountChangeName.h"

#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/changeName.h"
#include "app/AppWidgets.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/text/Text.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/NameInputRules.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AccountChangeName::Start() {
  const userData* p = GameData::Instance()._userData.get();
  if (oldName) oldName->text = p ? p->playerName : std::string();
  // Without notify, so emptying the field does not run OnValueChange.
  if (input) input->SetTextWithoutNotify("");
}

void AccountChangeName::Update() {
  if (btn_OK) btn_OK->SetInteractable(input && NameInputRules::IsCorrect(input->text()));
}

void AccountChangeName::OnValueChange() {
  if (!input) return;
  std::string kept = NameInputRules::RemoveSurrogates(input->text());
  // Written back only on a difference: the text set here has nothing left to remove, so a change
  // event raised by it ends at this test instead of repeating.
  if (kept != input->text()) input->SetText(std::move(kept));
}

void AccountChangeName::OnEndEdit() {
  if (!input) return;
  // Counts the whole text in UTF-16 units, spaces around it included, whereas OnOK goes by
  // GetTrimLength.
  if (NameInputRules::Utf16Length(input->text()) > NameInputRules::kMaxLength)
    input->SetText(NameInputRules::CutToLimit(input->text()));
}

void AccountChangeName::OnOK() {
  if (sending_) return;
  popupsound::Button();
  const std::string text = input ? input->text() : std::string();
  const int n = NameInputRules::GetTrimLength(text);
  if (n < NameInputRules::kMinLength) {
    MenuPopup::ShowDialogOK(kTitle, kTooShort, nullptr, false);
    return;
  }
  if (n > NameInputRules::kMaxLength) {
    MenuPopup::ShowDialogOK(kTitle, kTooLong, nullptr, false);
    return;
  }
  Client* client = Client::Instance();
  // The name goes out as typed: spaces around it stay.
  if (client && client->ChangeName(text, IndicatorReply(this, &AccountChangeName::OnResult))) {
    // Set only when ChangeName returned true, because OnResult is what clears it; set after a
    // refusal, it would block OK for as long as the popup is open.
    sending_ = true;
    Indicator::Show(1.0f);
  }
}

void AccountChangeName::OnResult(ClientBase::RESULTTYPE r,
                                 std::shared_ptr<mallowfen::protocol::changeName> m) {
  // Cleared before the result is looked at, so OK works again after a failure.
  sending_ = false;
  if (r != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(r, std::move(m), nullptr, false);
    return;
  }
  Close();
  MenuPopup::ShowDialogOK("", kChanged, nullptr, false);
}

void AccountChangeName::OnCancel() {
  popupsound::Cancel();
  Close();
}

engine::Template<AccountChangeName> AccountChangeNameTemplate() {
  return {"AccountChangeName", [](engine::Node& root) -> AccountChangeName& {
            popupui::Panel(root, {600, 520});
            auto& self = root.AddComponent<AccountChangeName>();
            popupui::Text(root, "txtTitle", {.pos = {0, 200}, .size = {540, 50}}, 28, "名前変更");
            popupui::Text(root, "labelOld", {.pos = {0, 130}, .size = {540, 36}}, 20,
                          "現在のプレイヤー名");
            engine::Text& old =
                ui::PlainLabel(root, "oldName", {.pos = {0, 90}, .size = {540, 44}}, 24);
            old.SetColor(popupui::kInk);
            self.oldName = &old;
            engine::InputField& field =
                appui::Input(root, "input", {.pos = {0, 0}, .size = {480, 64}}, "10文字以内");
            // The listeners keep a plain reference to self, so they may run only while the
            // component exists.
            field.onValueChanged.AddListener([&self](const std::string&) { self.OnValueChange(); });
            field.onEndEdit.AddListener([&self](const std::string&) { self.OnEndEdit(); });
            self.input = &field;
            engine::Button& ok = popupui::CaptionButton(
                root, "btn_OK", {.pos = {130, -180}, .size = {220, 72}}, "OK");
            ok.onClick.AddListener([&self] { self.OnOK(); });
            self.btn_OK = &ok;
            popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -180}, .size = {220, 72}},
                                   "キャンセル", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnCancel(); });
            return self;
          }};
}
