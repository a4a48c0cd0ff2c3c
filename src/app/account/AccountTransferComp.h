#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The end of a transfer; its OK returns to the title, which then logs in as
// the transferred player.
class AccountTransferComp : public AbstractPopup {
 public:
  using transferType = AccountTransferType;

  engine::Ref<engine::Node> goMail;
  engine::Ref<engine::Node> goLine;
  engine::Ref<engine::Node> goApple;
  engine::Ref<engine::Node> goMember;  // an idol account, whatever the type

  void ShowTransferComp(transferType type);
  void OnOK();

 private:
  bool answered_ = false;
};

engine::Template<AccountTransferComp> AccountTransferCompTemplate();
