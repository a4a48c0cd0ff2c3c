// The gacha tab's groups and the draw (tables in content/gacha.json).
#include <algorithm>
#include <set>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// A tier of the draw: N, R, SR, UR, SEC for cards (weights in percent).
constexpr int kCardWeights[] = {50, 30, 15, 4, 1};
// Percent weights for the four icon tiers, lowest first. They add up to 100, which Tier counts on,
// and the probabilityBody text in getGachaInfo spells out the same numbers, so a change here has
// to be made there as well.
constexpr int kIconWeights[] = {60, 30, 8, 2};

// Turns a random number into a tier by walking the weights and taking each one off the roll until
// the rest fits. With the card weights a roll of 97 goes 97, 47, 17, 2, and 2 is below 4, so the
// result is tier 3.
template <std::size_t N>
int Tier(const int (&weights)[N], uint64_t roll) {
  // The modulo runs on the unsigned value before the cast, so r lies in 0..99 and cannot be
  // negative.
  int r = static_cast<int>(roll % 100);
  for (std::size_t t = 0; t < N; ++t) {
    if (r < weights[t]) return static_cast<int>(t);
    r -= weights[t];
  }
  // Reached only when the weights add up to less than 100 and the roll lands past them; such a
  // roll counts as the lowest tier.
  return 0;
}

// The rarity values of a list, in order, so that a tier maps onto whatever
// scale the content uses (the highest value is the best tier).
std::vector<int> Rarities(const json& list) {
  // The set sorts the values and drops repeats, so the last element of the result is the best
  // rarity. An entry without a rarity counts as 1.
  std::set<int> values;
  for (const auto& e : list)
    values.insert(e.value("rarity", 1));
  return {values.begin(), values.end()};
}

// Spreads the tiers evenly over the rarities present, rounding down. With three rarities and five
// tiers the indexes are 0, 0, 1, 1, 2, so the top tier gets the top rarity. The tier count must be
// above 1, as one less is the divisor.
int RarityOfTier(const std::vector<int>& rarities, int tier, int tiers) {
  // An empty list has to leave here, since size() - 1 would wrap around below.
  if (rarities.empty()) return 1;
  std::size_t i =
      static_cast<std::size_t>(tier) * (rarities.size() - 1) / static_cast<std::size_t>(tiers - 1);
  return rarities[std::min(i, rarities.size() - 1)];
}

// Looks through the options of every group for the gachaId. Both results point into the content
// list rather than to copies, so they hold only as long as that list stays unchanged. The option
// pointer is set only when a group is returned.
const json* FindGroupOf(const json& groups, int gachaId, const json** option) {
  for (const auto& g : groups)
    for (const auto& o : g["options"])
      if (o.value("gachaId", 0) == gachaId) {
        *option = &o;
        return &g;
      }
  return nullptr;
}

// The first card of the member's highest rarity: the featured card.
int TopCard(const json& cards, int member) {
  // Starting at -1 lets a card with rarity 0 win, and the strict comparison keeps the first of
  // equals. A member without cards yields id 0, which getGachaInfo uses to leave the member out.
  int best = 0, rarity = -1;
  for (const auto& c : cards)
    if (c.value("member", 0) == member && c.value("rarity", 0) > rarity) {
      rarity = c.value("rarity", 0);
      best = c.value("id", 0);
    }
  return best;
}

}  // namespace

// Builds the whole tab from the content tables and only reads the profile, so asking for it
// charges and counts nothing.
json Game::getGachaInfo(Ctx& c) {
  int member = static_cast<int>(ReqInt(c.req, "memberId", 0));
  const json& p = c.user->profile;
  const json& rules = content_.Root()["gachaRules"];
  json groups = json::array();
  int index = 1, remain = 0;
  for (const auto& g : content_.List("gachaGroups")) {
    // Hidden groups are skipped before index is raised, so dispIndex runs 1, 2, 3 without gaps
    // over the groups that are shown.
    if (g.value("hidden", false)) continue;
    const int id = g.value("id", 0);
    const int type = g.value("type", 1);
    json options = json::array();
    for (const auto& o : g["options"])
      options.push_back({{"gachaId", o["gachaId"]},
                         {"gachaName", o["name"]},
                         {"costType", o["costType"]},
                         {"cost", o["cost"]},
                         {"lotCnt", o["lotCnt"]}});
    json keyGoods = json::array();
    // Type 10 is the icon group: it features every icon of the highest rarity. The other types
    // feature one card per member, the one TopCard picks.
    if (type == 10) {
      const auto rarities = Rarities(content_.List("icons"));
      for (const auto& i : content_.List("icons"))
        if (!rarities.empty() && i.value("rarity", 0) == rarities.back())
          keyGoods.push_back({{"keyGoodsId", i["id"]}, {"suicidePctg", 0}});
    } else {
      // A type 3 group narrows the featured cards to the requested member; member 0 means no
      // choice was made, and then all members are listed.
      for (int m : content_.MemberIds())
        if (type != 3 || m == member || member == 0)
          if (int card = TopCard(content_.List("cards"), m))
            keyGoods.push_back({{"keyGoodsId", card}, {"suicidePctg", 500}});
    }
    // What is left of a type 3 group is its limit less the draws that gacha counted under the
    // group's id, held at 0 or more. A limit of 3 with one draw made gives 2. The id is turned
    // into text because JSON object keys are strings.
    if (type == 3)
      remain = std::max(0, g.value("remainCnt", 0) -
                               p.value("gachaDrawn", json::object()).value(std::to_string(id), 0));
    const std::string goods = type == 10 ? "アイコン" : "カード";
    groups.push_back(
        {{"gachaGroupId", id},
         {"gachaType", type},
         {"isSecConfirm", g.value("isSecConfirm", false)},
         {"isUseGachaTicket", g.value("isUseGachaTicket", false)},
         {"dispIndex", index++},
         {"dispDt", g.value("dispDt", "")},
         {"imageUrl", op_.AssetBase() + "gacha/group_" + std::to_string(id) + ".png"},
         {"gachaDetail",
          {{"gachaTitle", g.value("title", "")},
           {"contentsTitle", "内容"},
           {"contentsBody", "VELT36メンバーの" + goods + "が手に入ります。"},
           {"spanTitle", "期間"},
           {"spanBody", g.value("dispDt", "")},
           {"keyGoodsTitle", type == 10 ? "注目アイコン" : "注目カード"},
           {"probabilityTitle", "提供割合"},
           {"probabilityBody", type == 10 ? "★1 60% / ★2 30% / ★3 8% / ★4 2%"
                                          : "N 50% / R 30% / SR 15% / UR 4% / SEC 1%"},
           {"goodsTitle", "ラインナップ"},
           {"goodsBody", "全メンバーの" + goods},
           {"attentionTitle", "注意事項"},
           {"attentionBody", "排出された" + goods + "の返品はできません。\nダイヤのかけらが" +
                                 std::to_string(rules.value("secPieces", 50)) +
                                 "個になると10連ガチャでSEC確定！"},
           {"keyGoodsList", keyGoods}}},
         {"mstGachaList", options}});
  }
  return {{"cardGachaTicketCnt", p.value("gachaTicket", 0)},
          {"memberId", member},
          {"remainCnt", remain},
          {"masterDataInfo", {{"mstGachaGroupList", groups}}}};
}

// Books one drawn card and returns its level steps. A new card is added and reported at level 1; a
// repeat feeds experience to a copy already owned. The caller must have isNew right: when it is
// false the code reads the first row of the query without checking that there is one.
json Game::GachaCardReport(User& u, int cardId, bool isNew) {
  const json& rules = content_.Root()["gachaRules"];
  int base = 100, rarity = 1;
  // The starting percentage and the level-up type come from the master table, and the type then
  // selects the level cap and experience base from the content. The preset values stand when no
  // row matches.
  for (const auto& m : master_.Table("mstIdolCardList"))
    if (m.value("cardId", 0) == cardId) {
      base = m.value("baseSuicidePctg", 100);
      rarity = m.value("levelUpType", 1);
    }
  int maxLevel = 20, expBase = 50;
  for (const auto& l : content_.List("levelUpTypes"))
    if (l.value("levelUpType", 0) == rarity) {
      maxLevel = l.value("maxLevel", 20);
      expBase = l.value("expBase", 50);
    }
  // Level n asks for expBase * n experience, and each level above the first adds 5 to the
  // percentage. With expBase 50 and base 100, level 3 shows maxExp 150 and suicidePctg 110.
  auto step = [&](int level, int exp) {
    return json{{"level", level},
                {"exp", exp},
                {"maxExp", expBase * level},
                {"suicidePctg", base + (level - 1) * 5},
                {"boostStatus", 0}};
  };
  json steps = json::array();
  if (isNew) {
    AddCard(u.userId, cardId);
    steps.push_back(step(1, 0));
  } else {
    // A player can own several copies of a card; ordering by serial number sends the experience of
    // every repeat to the same, lowest-numbered copy.
    auto card = db_.Query(
        "SELECT serial_no, level, exp FROM cards WHERE user_id=? AND card_id=? "
        "ORDER BY serial_no LIMIT 1",
        {u.userId, int64_t{cardId}});
    int64_t serial = Db::Int(card[0][0]);
    int level = static_cast<int>(Db::Int(card[0][1]));
    int exp = static_cast<int>(Db::Int(card[0][2]));
    steps.push_back(step(level, exp));
    exp += rules.value("repeatExp", 100);
    // With expBase 50 and the default repeatExp of 100, a card at level 1 with 0 experience pays
    // 50 to reach level 2 and keeps 50. Level 2 asks for 100, so the loop ends there.
    while (level < maxLevel && exp >= expBase * level) {
      exp -= expBase * level;
      ++level;
      // While more experience is still to be spent, the step is capped at a full bar so that exp
      // does not exceed maxExp.
      steps.push_back(step(level, std::min(exp, expBase * level)));
    }
    // A card at its cap holds no experience; what is left over is dropped.
    if (level >= maxLevel) exp = 0;
    // Rewrites the last step with the values about to be stored, so the report ends on the same
    // level and experience as the row. Without a level-up this replaces the starting step, and the
    // list has a single entry.
    steps.back() = step(level, exp);
    db_.Run("UPDATE cards SET level=?, exp=? WHERE serial_no=?",
            {int64_t{level}, int64_t{exp}, serial});
  }
  return {{"cardId", cardId},
          {"isNew", isNew},
          {"cardLevelUpList", steps},
          {"evolveCardInfo", nullptr}};
}

// Runs a draw in a fixed order: find the option, check the limit, take payment, settle the SEC
// promise, draw the prizes, add the extras, count the draw. Each CommandFailure raised here comes
// before the profile is touched, so a refused draw costs nothing.
json Game::gacha(Ctx& c) {
  User& u = *c.user;
  json& p = u.profile;
  const json& rules = content_.Root()["gachaRules"];
  const int gachaId = static_cast<int>(ReqInt(c.req, "gachaId"));
  const int member = static_cast<int>(ReqInt(c.req, "memberId", 0));
  const json* option = nullptr;
  const json* group = FindGroupOf(content_.List("gachaGroups"), gachaId, &option);
  if (!group) throw CommandFailure{1, "ガチャが見つかりません。", 1};
  const int groupId = group->value("id", 0);
  const int type = group->value("type", 1);
  const int lotCnt = option->value("lotCnt", 1);
  const int cost = option->value("cost", 0);
  // This is a copy of the counters; a change to it reaches the profile only through the write-back
  // at the end.
  json drawn = p.value("gachaDrawn", json::object());
  const std::string drawnKey = std::to_string(groupId);
  if (type == 3 && drawn.value(drawnKey, 0) >= group->value("remainCnt", 0))
    throw CommandFailure{1, "このガチャはこれ以上引けません。", 1};

  // Payment: a single draw of a ticket group takes a ticket when one is held.
  bool paidWithCoins = false;
  // Cost type 0 is free and works once per player, 2 takes paid coins only, and any other value
  // takes ordinary coins or a ticket.
  switch (option->value("costType", 1)) {
    case 0:
      if (p.value("isEndTutorialGacha", false))
        throw CommandFailure{1, "このガチャはすでに引いています。", 1};
      p["isEndTutorialGacha"] = true;
      break;
    case 2:
      if (p.value("paidCoin", 0) < cost) throw CommandFailure{1, "有償コインが足りません。", 1};
      p["paidCoin"] = p.value("paidCoin", 0) - cost;
      // A paid draw lowers both counters, and the clamp keeps coin at 0 when it holds less than
      // the cost.
      p["coin"] = std::max(0, p.value("coin", 0) - cost);
      paidWithCoins = true;
      break;
    default:
      // A draw paid with a ticket leaves paidWithCoins false and therefore earns no pieces.
      if (lotCnt == 1 && group->value("isUseGachaTicket", false) && p.value("gachaTicket", 0) > 0) {
        p["gachaTicket"] = p.value("gachaTicket", 0) - 1;
      } else {
        if (p.value("coin", 0) < cost) throw CommandFailure{1, "コインが足りません。", 1};
        p["coin"] = p.value("coin", 0) - cost;
        paidWithCoins = true;
      }
  }
  // The pieces promise a SEC to a ten-draw of a group that keeps the promise.
  const int secPieces = rules.value("secPieces", 50);
  bool secSure = false;
  if (lotCnt == 10 && group->value("isSecConfirm", false) &&
      p.value("diamondPieceCnt", 0) >= secPieces) {
    // The promise is paid for before this draw's own pieces are added. With the default of 50, a
    // player at 45 has no promise on this ten-draw and ends at 55; one at 50 gets the SEC and ends
    // at 10 if coins were used.
    p["diamondPieceCnt"] = p.value("diamondPieceCnt", 0) - secPieces;
    secSure = true;
  }
  if (paidWithCoins) p["diamondPieceCnt"] = p.value("diamondPieceCnt", 0) + lotCnt;

  json prizes = json::array(), levelUps = json::array();
  int gained = 0;
  if (type == 10) {
    const json& icons = content_.List("icons");
    const auto rarities = Rarities(icons);
    for (int i = 0; i < lotCnt; ++i) {
      int tier = Tier(kIconWeights, Rand());
      // The last icon of a ten-draw is raised to at least the second tier; a higher roll stands.
      if (lotCnt == 10 && i == 9) tier = std::max(tier, 1);
      const int rarity = RarityOfTier(rarities, tier, 4);
      std::vector<int> ids;
      for (const auto& e : icons)
        if (e.value("rarity", 0) == rarity) ids.push_back(e.value("id", 0));
      // Leaves out the prize when no icon has the rarity, which also keeps the modulo below from
      // dividing by zero.
      if (ids.empty()) continue;
      const int iconId = ids[Rand() % ids.size()];
      // Ownership has to be read before GiveReward hands out the icon, or the answer would already
      // include this prize.
      const bool isNew = ItemCount(u.userId, "icon", iconId) == 0;
      GiveReward(u, 40, iconId, 1);
      prizes.push_back({{"prizeId", iconId},
                        {"isNew", isNew},
                        {"expectationType", tier >= 3   ? 3
                                            : tier >= 1 ? 2
                                                        : 1}});
    }
    // Emeralds past the cap go to the present box; the draw then reports 0.
    const int gain = rules.value("emeraldPerIcon", 10) * lotCnt;
    // The whole gain goes to one place and is not split at the cap. With the defaults, 99950 plus
    // 100 is over 99999, so all 100 become a present and the balance stays at 99950.
    if (p.value("kiramekiPt", 0) + gain > rules.value("maxEmerald", 99999)) {
      AddPresent(u.userId, 1, 25, 0, gain, "アイコンガチャ", "所持上限を超えたエメラルドです。");
    } else {
      p["kiramekiPt"] = p.value("kiramekiPt", 0) + gain;
      gained = gain;
    }
  } else {
    const json& cards = content_.List("cards");
    const auto rarities = Rarities(cards);
    const auto members = content_.MemberIds();
    std::set<int> seen;
    for (int i = 0; i < lotCnt; ++i) {
      int tier = Tier(kCardWeights, Rand());
      // The tenth card is the top tier when the promise was redeemed, otherwise at least tier 2,
      // the SR step.
      if (lotCnt == 10 && i == 9) tier = secSure ? 4 : std::max(tier, 2);
      const int rarity = RarityOfTier(rarities, tier, 5);
      const int m = (type == 3 && member) ? member : members[Rand() % members.size()];
      // Picks the first card of this member and rarity or the id right after it, at even odds. If
      // FindCard does not know the picked id, the first card is used.
      int cardId = content_.FirstCard(m, rarity) + static_cast<int>(Rand() % 2);
      if (!content_.FindCard(cardId)) cardId = content_.FirstCard(m, rarity);
      // An id of 0 means no card was found for this rarity, so the member's top card takes its
      // place.
      if (!cardId) cardId = TopCard(cards, m);
      // A card is new only if it is neither in the collection nor drawn earlier in this call. The
      // test must come before GachaCardReport, which adds a new card to the collection.
      const bool isNew =
          !seen.count(cardId) && !db_.QueryInt("SELECT 1 FROM cards WHERE user_id=? AND card_id=?",
                                               {u.userId, int64_t{cardId}});
      seen.insert(cardId);
      levelUps.push_back(GachaCardReport(u, cardId, isNew));
      prizes.push_back({{"prizeId", cardId},
                        {"isNew", isNew},
                        {"expectationType", tier >= 4   ? 3
                                            : tier >= 2 ? 2
                                                        : 1}});
    }
  }
  json omake = json::array();
  const int omakeLot = group->value("omakeLotCnt", 0);
  // An omakeLotCnt of 0 gives the extras with every draw size; any other value limits them to
  // draws of exactly that size.
  if (group->contains("omake") && (omakeLot == 0 || omakeLot == lotCnt))
    for (const auto& r : (*group)["omake"]) {
      GiveReward(u, r.value("rewardType", 0), r.value("rewardId", 0), r.value("rewardCnt", 0));
      omake.push_back(r);
    }
  if (type == 3) {
    // Counts calls and not prizes, so a ten-draw uses up one of the group's remainCnt.
    drawn[drawnKey] = drawn.value(drawnKey, 0) + 1;
    p["gachaDrawn"] = drawn;
  }
  return {{"prizeType", type == 10 ? 2 : 1},
          {"winPrizeList", prizes},
          {"getKiramekiPt", gained},
          {"omakeList", omake},
          {"cardLevelUpInfoList", levelUps}};
}

}  // namespace refserver
