/*
 * Asks a yes/no question about an age bracket and reports the answer through a delegate. The
 * buttons and PostAnser all lead to Answer, which calls the delegate and closes the popup. The
 * flag answered_ is shared by these paths and lets one answer through for each showing.
 */
#include "shop/age/AgeConfirmation.h"

#include <string>
#include <utility>

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

const char* AgeConfirmation::QuestionOf(int ageType) {
  switch (ageType) {
    case 1:
      return ConstLanguage::ageConfirmationOver;
    case 2:
      return ConstLanguage::ageConfirmationMiddel;
    case 3:
      return ConstLanguage::ageConfirmationUnder;
    default:
      // An empty string and not null, since the caller builds a std::string from the result.
      return "";
  }
}

void AgeConfirmation::ShowAgeConfirmation(AgeType ageType, PopupYesNoDelegate onYesNo) {
  onYesNoDelegate = std::move(onYesNo);
  // The delegate and the reset flag must be in place before the question is checked: PostAnser
  // returns early while answered_ is true, and an unknown bracket is answered inside this very
  // call.
  answered_ = false;
  const std::string question = QuestionOf(ageType);
  if (question.empty()) return PostAnser(false);
  if (txtMsg) txtMsg->text = question;
}

void AgeConfirmation::Answer(bool yes) {
  // The answer goes first, then the popup closes; a second tap while it
  // closes is not a second answer.
  answered_ = true;
  if (onYesNoDelegate) {
    // The delegate is called through a copy, so it may replace onYesNoDelegate while it runs.
    PopupYesNoDelegate f = onYesNoDelegate;
    f(yes);
  }
  Close();
}

void AgeConfirmation::OnYes() {
  // The test comes before the sound, so a repeated tap is silent as well.
  if (answered_) return;
  popupsound::Button();
  Answer(true);
}

void AgeConfirmation::OnNo() {
  if (answered_) return;
  popupsound::Cancel();
  Answer(false);
}

void AgeConfirmation::PostAnser(bool answer) {
  if (answered_) return;
  Answer(answer);
}

engine::Template<AgeConfirmation> AgeConfirmationTemplate() {
  return {"AgeConfirmation", [](engine::Node& root) -> AgeConfirmation& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<AgeConfirmation>();
            popupui::Text(root, "txtTitle", {.pos = {0, 150}, .size = {500, 50}}, 30, "年齢確認");
            self.txtMsg = popupui::Text(root, "txtMsg", {.pos = {0, 30}, .size = {500, 140}}, 24);
            popupui::CaptionButton(root, "btnNo", {.pos = {-130, -140}, .size = {220, 72}},
                                   "いいえ", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnNo(); });
            popupui::CaptionButton(root, "btnYes", {.pos = {130, -140}, .size = {220, 72}}, "はい")
                .onClick.AddListener([&self] { self.OnYes(); });
            return self;
          }};
}
