#pragma once

#include <memory>

#include "data/model/userLoginBonus.h"
#include "home/loginbonus/LoginBonusItem.h"

// A day of a special campaign; it keeps its record.
class SpecialLoginBonusItem : public ComeBackLoginBonusItem {
 public:
  std::shared_ptr<userSpecialLoginBonus::Bonus> bonus;

  void SetData(std::shared_ptr<userSpecialLoginBonus::Bonus> record, bool get, bool today);
};
