/*
 * Collects a mail address, a secret question and its answer, and passes them to a confirmation
 * popup. Start fills the question list from the master data, Update copies the fields each frame
 * and enables OK while both lengths fit, and OnOK copies and checks once more before it opens the
 * confirmation. The form stays open until the confirmation reports a positive result.
 */
#include "app/account/AccountRegistration.h"

#include <vector>

#include "app/AppWidgets.h"
#include "data/master/MasterData.h"
#include "data/master/MstSecretQuestion.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// Lengths are compared in UTF-16 units, where a kana counts 1 and most emoji count 2 or more; both
// ends of each range are allowed.
bool AccountRegistration::IsValid(const std::string& mail, const std::string& answer) {
  const int m = engine::InputField::Utf16Length(mail);
  const int a = engine::InputField::Utf16Length(answer);
  return m >= kMailMin && m <= kMailMax && a >= kAnswerMin && a <= kAnswerMax;
}

void AccountRegistration::Start() {
  mailAddress.clear();
  answer.clear();
  questionId = 0;
  MasterData* master = MasterData::Instance();
  mstQuestionList = master ? master->mstSecretQuestionList : nullptr;
  if (!dropdownQuestion) return;
  dropdownQuestion->ClearOptions();
  if (mstQuestionList && !mstQuestionList->empty()) {
    // Taken here because SetValueWithoutNotify below does not run OnQuestionSelect; otherwise the
    // first question would be shown as chosen while questionId was still 0.
    questionId = mstQuestionList->front() ? mstQuestionList->front()->questionId : 0;
    std::vector<std::string> texts;
    // A null entry gets an empty line instead of being skipped, so that a dropdown index stays the
    // index in mstQuestionList.
    for (const auto& q : *mstQuestionList)
      texts.push_back(q ? q->description : std::string());
    dropdownQuestion->AddOptions(texts);
    dropdownQuestion->SetValueWithoutNotify(0);
  }
}

void AccountRegistration::TakeInputs() {
  mailAddress = inputEmail ? inputEmail->text() : std::string();
  answer = inputAnswer ? inputAnswer->text() : std::string();
}

void AccountRegistration::Update() {
  TakeInputs();
  if (buttonOK) buttonOK->SetInteractable(IsValid(mailAddress, answer));
}

void AccountRegistration::OnQuestionSelect(int idx) {
  // With three questions, 0 to 2 pass; another index leaves questionId as it was and plays no
  // sound.
  if (!mstQuestionList || idx < 0 || idx >= static_cast<int>(mstQuestionList->size())) return;
  popupsound::Button();
  const auto& q = (*mstQuestionList)[static_cast<std::size_t>(idx)];
  questionId = q ? q->questionId : 0;
}

void AccountRegistration::OnOK() {
  // Read again, since the fields may have changed after the last Update.
  TakeInputs();
  if (!IsValid(mailAddress, answer)) return;
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  AccountRegistrationConfirm* confirm =
      manager->AddChild(nullptr, prefabAccountRegistrationConfirm);
  if (!confirm) return;
  // The confirmation answers later, when this form may be gone, so the callback holds a Ref and
  // tests it before Close. A result of 0 or less leaves the form open with its inputs.
  engine::Ref<AccountRegistration> self(this);
  confirm->Fill(mailAddress, questionId, answer, [self](int ret) {
    if (ret > 0 && self) self->Close();
  });
}

void AccountRegistration::OnCancel() {
  popupsound::Cancel();
  Close();
}

engine::Template<AccountRegistration> AccountRegistrationTemplate() {
  return {
      "AccountRegistration", [](engine::Node& root) -> AccountRegistration& {
        popupui::Panel(root, {600, 760});
        auto& self = root.AddComponent<AccountRegistration>();
        // OnOK makes the confirmation from this template, so it has to be set before OK can be
        // pressed.
        self.prefabAccountRegistrationConfirm = AccountRegistrationConfirmTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 320}, .size = {540, 50}}, 28,
                      "メールアドレス登録");
        popupui::Text(root, "txtMail", {.pos = {0, 240}, .size = {540, 40}}, 22, "メールアドレス");
        self.inputEmail = &appui::Input(root, "inputEmail", {.pos = {0, 180}, .size = {520, 64}},
                                        "example@example.com");
        popupui::Text(root, "txtQuestion", {.pos = {0, 100}, .size = {540, 40}}, 22, "秘密の質問");
        engine::Dropdown& dropdown =
            appui::Choice(root, "dropdownQuestion", {.pos = {0, 40}, .size = {520, 64}});
        dropdown.onValueChanged.AddListener([&self](int idx) { self.OnQuestionSelect(idx); });
        self.dropdownQuestion = &dropdown;
        popupui::Text(root, "txtAnswer", {.pos = {0, -40}, .size = {540, 40}}, 22,
                      "秘密の質問の答え");
        self.inputAnswer =
            &appui::Input(root, "inputAnswer", {.pos = {0, -100}, .size = {520, 64}}, "15文字以内");
        engine::Button& ok =
            popupui::CaptionButton(root, "buttonOK", {.pos = {130, -290}, .size = {220, 72}}, "OK");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.buttonOK = &ok;
        popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -290}, .size = {220, 72}},
                               "キャンセル", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}
