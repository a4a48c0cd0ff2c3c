#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The notes shown before the mail registration form.
class AccountRegistrationAttention : public AbstractPopup {
 public:
  PopupOkDelegate onOk;

  // Button sound, close, then onOk.
  void OnOK();

 private:
  bool answered_ = false;
};

engine::Template<AccountRegistrationAttention> AccountRegistrationAttentionTemplate();
