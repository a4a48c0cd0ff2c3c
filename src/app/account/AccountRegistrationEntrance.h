#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "app/account/AccountRegistrationAttention.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
namespace mallowfen::protocol {
class registerLineAccount;
class cancelLineAccount;
class registerAppleAccount;
}  // namespace mallowfen::protocol

// The account registration entrance of the settings menu: the player's id
// and name, and one row each for the mail registration, the LINE link and
// the Apple link. It follows the player data every frame, so a registration
// or an unlink shows while it stays open.
class AccountRegistrationEntrance : public AbstractPopup {
 public:
  struct Registration {
    engine::Ref<engine::Node> goParent;
    engine::Ref<engine::Text> txtMail;
    engine::Ref<engine::Text> txtPass;
  };

  static constexpr const char* kLineLoginCancelled = "LINEログインがキャンセルされました。";
  static constexpr const char* kLineLogoutFailed = "LINEログアウトが失敗しました。\n";
  static constexpr const char* kLineUnlinked = "LINE連携を解除しました。";
  static constexpr const char* kAppleConfirm =
      "すでに連携済みのアカウントがあります。\n解除して連携してもよろしいですか？";

  engine::Ref<engine::Text> txtUserId;
  engine::Ref<engine::Text> txtPlayerName;
  engine::Ref<engine::Node> goAppleParent;
  engine::Ref<engine::Node> goAppleSet;
  engine::Ref<engine::Node> goActive;  // mail registration offered
  engine::Ref<engine::Node> goWait;    // nothing registered, registration not offered
  Registration registration;           // the registered data
  engine::Ref<engine::Node> lineParent;
  engine::Ref<engine::Node> lineWait;  // LINE is linked
  engine::Template<AccountRegistrationAttention> prefabAccountRegistrationAttention;
  bool canRegisterAccount = false;
  std::string password;
  std::string mailAddress;
  bool canRegisterLineAccount = false;
  bool canRegisterAppleAccount = false;

  void ShowEntrance();
  void OnMail();
  void OnLine();
  void OnLineCancel();
  void OnApple();
  void OnClose();
  // Links the Apple sign-in result (nothing calls it on this platform).
  void RegisterAppleAccount(const std::string& appleResponse, bool isForceRegist,
                            const std::string& siwaUserId);

 protected:
  void Update() override;

 private:
  void RefreshRows();
  void OnRegisterLine(ClientBase::RESULTTYPE r,
                      std::shared_ptr<mallowfen::protocol::registerLineAccount> m);
  void OnCancelLine(ClientBase::RESULTTYPE r,
                    std::shared_ptr<mallowfen::protocol::cancelLineAccount> m);
  void OnRegisterApple(ClientBase::RESULTTYPE r,
                       std::shared_ptr<mallowfen::protocol::registerAppleAccount> m);
  void Unlink(bool yes);

  std::string appleResponse_;
};

engine::Template<AccountRegistrationEntrance> AccountRegistrationEntranceTemplate();
