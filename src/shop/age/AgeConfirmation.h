#pragma once

#include "data/ProtocolCodes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Text;
}

// The question after a bracket was chosen: is it right (or has a guardian
// seen it)? Answers once, before it closes.
class AgeConfirmation : public AbstractPopup {
 public:
  using AgeType = mallowfen::protocol::codes::registerAge::AgeType;

  engine::Ref<engine::Text> txtMsg;
  PopupYesNoDelegate onYesNoDelegate;

  // The question of the bracket; one outside 1 to 3 answers false at once.
  void ShowAgeConfirmation(AgeType ageType, PopupYesNoDelegate onYesNo);
  void OnYes();
  void OnNo();
  // Answers and closes without a sound.
  void PostAnser(bool answer);

  // The question of a bracket, empty for other values.
  static const char* QuestionOf(int ageType);

 private:
  void Answer(bool yes);
  bool answered_ = false;
};

engine::Template<AgeConfirmation> AgeConfirmationTemplate();
