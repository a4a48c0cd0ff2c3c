#pragma once

#include <memory>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// Badge counter of one menu button.
class userIconBudge : public mallowfen::IJsonBasedObject {
 public:
  enum iconBadgeTypes {
    badge_present = 1,
    badge_notice = 2,
    badge_event = 3,
    badge_mission = 4,
    badge_friend = 5,
    badge_pending = 6,
    badge_friend_present = 7,
  };

  int budgeType = 0;
  int dispCnt = 0;  // number shown on the badge
  bool ParseJSON(const recordjson::Json& json) override;
};

// Badges are merged by type, never replaced: a reply names only the badges
// whose counts changed.
extern template class mallowfen::JSonBasedList<userIconBudge>;
class userIconBudgeList : public mallowfen::JSonBasedList<userIconBudge> {
 public:
  userIconBudgeList() : JSonBasedList("userIconBudgeList") {}
  // Merges the array joList (not an object holding it) into the list.
  bool ParseJSON(const recordjson::Json& joList) override;
  std::shared_ptr<userIconBudge> FindById(int badgeType) const;
  std::shared_ptr<userIconBudge> FindById(userIconBudge::iconBadgeTypes iconBadgeType) const;
};
