#pragma once

#include <memory>
#include <string>

#include "app/account/AccountRegistrationConfirm.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
}  // namespace engine
class MstSecretQuestionList;

// The mail registration form: mail address, secret question and answer.
class AccountRegistration : public AbstractPopup {
 public:
  static constexpr int kMailMin = 5;
  static constexpr int kMailMax = 200;
  static constexpr int kAnswerMin = 1;
  static constexpr int kAnswerMax = 15;

  engine::Ref<engine::InputField> inputEmail;
  engine::Ref<engine::Dropdown> dropdownQuestion;
  engine::Ref<engine::InputField> inputAnswer;
  engine::Ref<engine::Button> buttonOK;
  std::string mailAddress;
  std::string answer;
  int questionId = 0;
  std::shared_ptr<MstSecretQuestionList> mstQuestionList;
  engine::Template<AccountRegistrationConfirm> prefabAccountRegistrationConfirm;

  // Both inputs pass: a mail address of 5 to 200 and an answer of 1 to 15
  // UTF-16 units.
  static bool IsValid(const std::string& mail, const std::string& answer);

  void OnQuestionSelect(int idx);
  void OnOK();
  void OnCancel();

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeInputs();
};

engine::Template<AccountRegistration> AccountRegistrationTemplate();
