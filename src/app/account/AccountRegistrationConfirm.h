/*
 * Declares the popup that holds a copy of the registration form's values until the player confirms
 * or cancels. Fill supplies the values and the finish callback before OnOK may send them.
 */
#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Text;
}

namespace mallowfen::protocol {
class registerAccount;
}

// The mail registration's confirmation; its OK sends registerAccount.
class AccountRegistrationConfirm : public AbstractPopup {
 public:
  // Shown in place of a question whose id is not found.
  static constexpr const char* kNoQuestion = "<N/A>";

  engine::Ref<engine::Text> textEMail;
  engine::Ref<engine::Text> textQuestion;
  engine::Ref<engine::Text> textAnswer;
  std::string mailAddress;
  int questionId = 0;
  // Emptied after a successful registration, kept after a failed one for the retry.
  std::string answer;
  bool bClick = false;  // the request is on its way
  // Receives 1 on success and 0 on a failed reply.
  PopupFinishDelegate onFinish;

  void Fill(const std::string& mail, int questionId, const std::string& answer,
            PopupFinishDelegate onFinish);
  void OnOK();
  void OnCancel();

 private:
  void OnResult(ClientBase::RESULTTYPE result,
                std::shared_ptr<mallowfen::protocol::registerAccount> m);
};

engine::Template<AccountRegistrationConfirm> AccountRegistrationConfirmTemplate();
