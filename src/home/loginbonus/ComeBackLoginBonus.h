#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/loginbonus/LoginBonusItem.h"
#include "home/loginbonus/LoginBonusLayout.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The come-back sheet: one of four layouts by the number of days.
class ComeBackLoginBonus : public AbstractPopup {
 public:
  using BonusLayout = loginbonusui::BonusLayoutOf<ComeBackLoginBonusItem>;
  static constexpr int voiceId = 28;
  BonusLayout bonus1, bonus2, bonus3, bonus4;
  engine::Ref<engine::Node> goPanelMid;
  engine::Ref<engine::Node> goLayoutUnit;
  engine::Ref<engine::Node> goMessage;
  PopupOkDelegate onOK;

  void Show(PopupOkDelegate onOK);
  void OnClose();

 private:
  bool closed_ = false;
};

// Nodes "txtTitle", "goPanelMid", "goLayoutUnit/bonus{k}/item{i}", "goMessage",
// "btnClose".
engine::Template<ComeBackLoginBonus> ComeBackLoginBonusTemplate();
