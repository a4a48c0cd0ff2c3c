/*
 * Merges badge counts into a list that outlives single replies: each array element either updates
 * the entry of its type or adds one.
 */
#include "data/model/userIconBudge.h"
#include "foundation/Debug.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userIconBudge>;

using namespace recordjson;

bool userIconBudge::ParseJSON(const Json& json) {
  if (!json) return false;
  budgeType = Int(json, "budgeType");
  dispCnt = Int(json, "dispCnt");
  return true;
}

bool userIconBudgeList::ParseJSON(const Json& joList) {
  if (!joList || !joList->IsArray()) return false;
  try {
    for (const Json& element : Elements(joList)) {
      // A null element counts as type 0. With type 1 at count 3 in the list, an array naming type
      // 1 with 5 and type 4 with 2 updates the first and appends the second.
      int t = element ? Int(element, "budgeType") : 0;
      auto entry = FindById(t);
      if (!entry) {
        entry = std::make_shared<userIconBudge>();
        push_back(entry);
      }
      entry->ParseJSON(element);
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: userIconBudgeList::ParseJSON cannot read its text: ", e.what());
    // Entries merged before the exception stay merged.
    return false;
  }
  return true;
}

std::shared_ptr<userIconBudge> userIconBudgeList::FindById(int badgeType) const {
  return FindFirst(*this, [&](const userIconBudge& r) { return r.budgeType == badgeType; });
}

std::shared_ptr<userIconBudge> userIconBudgeList::FindById(
    userIconBudge::iconBadgeTypes iconBadgeType) const {
  return FindById(static_cast<int>(iconBadgeType));
}
