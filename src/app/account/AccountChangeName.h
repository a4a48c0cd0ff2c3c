/*
 * Declares the popup that takes a new player name, with the dialog texts that OnOK and OnResult
 * show and the widgets that the template fills in.
 */
#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class changeName;
}

// The profile's player-name change.
class AccountChangeName : public AbstractPopup {
 public:
  static constexpr const char* kTitle = "名前変更";
  static constexpr const char* kTooShort = "名前が短すぎます。";
  static constexpr const char* kTooLong = "名前が長すぎます。";
  static constexpr const char* kChanged = "プレイヤー名が変更されました。";

  engine::Ref<engine::Text> oldName;
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Button> btn_OK;

  void OnValueChange();
  void OnEndEdit();
  void OnOK();
  void OnCancel();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnResult(ClientBase::RESULTTYPE r, std::shared_ptr<mallowfen::protocol::changeName> m);
  // True from a request that went out until its reply; OnOK does nothing meanwhile, so one popup
  // has one request at a time.
  bool sending_ = false;
};

engine::Template<AccountChangeName> AccountChangeNameTemplate();
