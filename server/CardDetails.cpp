/*
 * Builds a card's detail object in two layers: values derived from its id, member and rarity, then
 * the content rows with the same id, which overwrite or add keys one by one.
 */
#include "CardDetails.h"

#include "Content.h"

namespace refserver {

using nlohmann::json;

json CardDetails(const Content& content, const json& card) {
  const int id = card.value("id", 0);
  const int member = card.value("member", 0);
  const int rarity = card.value("rarity", 1);
  const int n = id % 10;
  const bool graduated = member >= 13;
  // Member 2, rarity 3 and an id ending in 1 give seasonId 1 + 6 % 6 = 1.
  json d = {{"seasonId", 1 + (member + rarity + n) % 6},
            {"isBirthdayCard", rarity == 3 && n == 1},
            {"hasMovie", rarity == 5 && !graduated},
            {"isSuperBoostCard", rarity == 1 && n == 1 && !graduated},
            {"superBoostPeriod", "2026/12/20 10:00 〜 2026/12/31 23:59"},
            {"sucidePeriod", "2026/12/01 10:00 〜 2027/01/31 23:59"},
            {"takingWay", rarity >= 3 ? "ガチャ" : "対戦報酬・ガチャ"}};
  // The content checkers' cards (checker.json) come after the features'.
  for (const char* table : {"cardDetails", "checkerCards"})
    for (const auto& e : content.List(table))
      if (e.value("id", 0) == id)
        for (auto it = e.begin(); it != e.end(); ++it)
          if (it.key() != "id") d[it.key()] = it.value();
  return d;
}

}  // namespace refserver
