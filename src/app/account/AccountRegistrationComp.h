#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The end of a registration (mail, LINE or Apple), and the question before
// a LINE unlink.
class AccountRegistrationComp : public AbstractPopup {
 public:
  using registrationType = AccountRegistrationType;

  engine::Ref<engine::Node> registration;  // the common frame
  engine::Ref<engine::Node> registrationMail;
  engine::Ref<engine::Node> registrationLine;
  engine::Ref<engine::Node> registrationApple;
  engine::Ref<engine::Node> unRegistrationLine;
  PopupOkCancelDelegate onOkCancel;

  void ShowComp(registrationType type, bool unResgist, PopupOkCancelDelegate onOkCancel);
  // OK: the callback with false. The unlink button: with true.
  void OnOK();
  void OnUnRegist();

 private:
  void Answer(bool yes);
  bool answered_ = false;
};

engine::Template<AccountRegistrationComp> AccountRegistrationCompTemplate();
