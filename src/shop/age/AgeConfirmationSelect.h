#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "data/ProtocolCodes.h"
#include "engine/scene/Template.h"
#include "shop/age/AgeConfirmation.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace mallowfen::protocol {
class registerAge;
}

// The age bracket asked on the Japanese store before any goods are shown:
// three bracket buttons, a confirmation, then registerAge. Answers true once
// the server has taken a bracket, false when the player leaves without one.
class AgeConfirmationSelect : public AbstractPopup {
 public:
  using AgeType = mallowfen::protocol::codes::registerAge::AgeType;

  engine::Template<AgeConfirmation> ageConfirmationTemplate;
  PopupOkCancelDelegate onOkCancelDelegate;

  void ShowAgeConfirmationSelect(PopupOkCancelDelegate onOkCancel);
  // A bracket button (1, 2 or 3).
  void OnAgeClick(int ageType);
  void ShowAgeConfirmation(AgeType ageType);
  void OnClose();
  // Kept hidden while the registration runs (the stack would show it again
  // when the confirmation closes).
  void OnActivate(bool b) override;

 private:
  void OnAnswer(bool yes, AgeType ageType);
  void OnRegisterAge(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::registerAge> message);
  bool registering_ = false;
};

engine::Template<AgeConfirmationSelect> AgeConfirmationSelectTemplate();
