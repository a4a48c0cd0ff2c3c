#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// The settings menu behind Home's menu button.
class MenuMenu : public AbstractPopup {
 public:
  // Shown only for accounts whose userType is not 1.
  engine::Ref<engine::Node> registrationMember;

  void OnClose();
  void OnOptin();
  void OnAccountRegistration();
  void OnAccountTransfer();
  void OnHelpedia();
  void OnSupport();
  void OnTwitter();
  void OnTitle();
  void OnRiyoukiyaku();
  void OnPrivacyPolicy();

 protected:
  void Start() override;
};

engine::Template<MenuMenu> MenuMenuTemplate();
