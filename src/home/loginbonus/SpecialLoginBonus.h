#pragma once

#include <memory>
#include <string>

#include "data/model/userLoginBonus.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/loginbonus/LoginBonusLayout.h"
#include "home/loginbonus/SpecialLoginBonusItem.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

class BirthdayBonusItem;

// A special campaign's sheet (layouts by the number of days) or a member's
// birthday sheet (banner, card and the member's own voice).
class SpecialLoginBonus : public AbstractPopup {
 public:
  using BonusLayout = loginbonusui::BonusLayoutOf<SpecialLoginBonusItem>;
  static constexpr int specialLoginVoiceId = 29;
  static constexpr int birthDayLoginVoiceId = 34;
  BonusLayout bonus1, bonus2, bonus3, bonus4;
  engine::Ref<engine::Node> goPanelMid;
  engine::Ref<engine::Node> goLayoutUnit;
  engine::Ref<engine::Node> goMessage;
  engine::Ref<engine::Node> goBirthDay;
  engine::Ref<BirthdayBonusItem> birthDayItem;
  // The birthday voice's package, released on close.
  std::string assetBundleName;
  PopupOkDelegate onOK;

  void ShowSpecialLoginBonus(std::shared_ptr<userSpecialLoginBonus> special, PopupOkDelegate onOK);
  void ShowBirthDayLoginBonus(std::shared_ptr<userBirthdayLoginBonus> birthday,
                              PopupOkDelegate onOK);
  void OnClose();

 private:
  void OnLoadBirthDayCard();

  bool closed_ = false;
};

// Nodes "txtTitle", "goPanelMid", "goLayoutUnit/bonus{k}/item{i}", "goMessage",
// "goBirthDay" ("imgBanner", "goCard"), "btnClose".
engine::Template<SpecialLoginBonus> SpecialLoginBonusTemplate();
