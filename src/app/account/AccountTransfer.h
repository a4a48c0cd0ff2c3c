#pragma once

#include <string>

#include "app/account/AccountTransferConf.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

// The mail transfer form: the registered mail address and the issued
// password, and the mail asking support for a new password.
class AccountTransfer : public AbstractPopup {
 public:
  using OnFinish = AccountTransferFinish;

  static constexpr int kMailMin = 5;
  static constexpr int kMailMax = 200;
  static constexpr int kPasswordMin = 8;
  static constexpr int kPasswordMax = 16;
  static constexpr const char* kForgottenSubject = "duz【ログイン・パスワード再発行】";

  engine::Ref<engine::InputField> inputMailAdress;
  engine::Ref<engine::InputField> inputPassword;
  engine::Ref<engine::Button> btn_OK;
  std::string mailadress;
  std::string password;
  OnFinish onFinish;
  engine::Template<AccountTransferConf> prefabAcountTakeoveConf;

  void Show(OnFinish onFinish);
  // A mail address of 5 to 200 and a password of 8 to 16 UTF-16 units.
  static bool IsValid(const std::string& mail, const std::string& password);
  // The body of the password-forgotten mail.
  static std::string ForgottenMailBody();

  void OnOK();
  void OnCancel();
  void OnSupport();

 protected:
  void Update() override;

 private:
  void TakeInputs();
  void Finish(bool b);
};

engine::Template<AccountTransfer> AccountTransferTemplate();
