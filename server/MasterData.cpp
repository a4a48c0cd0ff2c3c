/*
 * Turns the game content and the operator settings into the master tables a client downloads, and
 * tells which of them a client must fetch again. The constructor does all the building: first the
 * tables, then a version number hashed from each, then the groups in which they are handed out.
 * Later calls only read this state, except SetVersion. StaleGroups compares a client's versions
 * with the current ones, GroupTables names the tables of a group, and MasterDataInfo delivers
 * their rows. A new table therefore has to be added to TableNames, the constructor and one group
 * alike.
 */
#include "MasterData.h"

#include "CardDetails.h"

#include <algorithm>
#include <set>

namespace refserver {

using nlohmann::json;

namespace {

// Hashes the table's JSON text with 32-bit FNV-1a, so equal content gives the same version after a
// restart and no one has to raise a number by hand. The last step maps the hash into 1 to
// 2147483646: it fits a signed int and is never 0, which Version returns for an unknown table. A
// hash of 2147483646, for example, becomes 1.
int DigestVersion(const json& table) {
  std::string text = table.dump();
  uint32_t h = 2166136261u;
  // The bytes are taken as unsigned so that those above 127, as in Japanese text, don't
  // sign-extend and flip the upper bits of the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return 1 + static_cast<int>(h % 2147483646u);
}

// Element i of a content array of numbers, 0 past its end.
int IntAt(const json& list, std::size_t i) {
  return list.size() > i ? list[i].get<int>() : 0;
}

// Gives what follows the first space, so "AAA BBB" becomes "BBB"; a name without a space comes
// back whole.
std::string Tail(const std::string& s) {
  auto pos = s.find(' ');
  return pos == std::string::npos ? s : s.substr(pos + 1);
}

}  // namespace

// This list drives the version step of the constructor and sets the order of VersionList. A table
// missing here gets no version of its own and is not listed to clients.
const std::vector<std::string>& MasterData::TableNames() {
  static const std::vector<std::string> names = {"mstSecretQuestionList",
                                                 "mstUrlList",
                                                 "mstIconList",
                                                 "mstIconRarityTypeList",
                                                 "mstPushNotificationList",
                                                 "mstIdolMemberList",
                                                 "mstIdolCardList",
                                                 "mstIdolCardLevelUpList",
                                                 "mstSyogoList",
                                                 "mstStampList",
                                                 "mstCoinUpTicketList",
                                                 "mstCardExpUpTicketList",
                                                 "mstMissionList",
                                                 "mstIdolMessageWordList",
                                                 "mstIdolMessageWordTypeList",
                                                 "mstTalentList",
                                                 "mstIdolIntimacyLvList",
                                                 "mstBillingProductList",
                                                 "mstCyalumeList"};
  return names;
}

MasterData::MasterData(const Content& content, const OperatorSettings& op) {
  // One scratch array serves nearly all blocks below. Each must reset it before filling, or its
  // table would start with the rows of the one before.
  json t;

  t = json::array();
  for (const auto& q : content.List("secretQuestions"))
    t.push_back({{"questionId", q.value("id", 0)}, {"description", q.value("description", "")}});
  tables_["mstSecretQuestionList"] = t;

  // File names are appended without a separator, so the base addresses have to end in a slash
  // themselves. Type 3000 carries the support mail setting instead of a page built from a base.
  std::string text = op.LegalTextBase();
  tables_["mstUrlList"] = json::array({
      {{"urlType", 1}, {"url", text + "help.html"}},
      {{"urlType", 2}, {"url", text + "rule.html"}},
      {{"urlType", 100}, {"url", op.AssetBase()}},
      {{"urlType", 1000}, {"url", op.AssetBase() + "shop/subscription_help.png"}},
      {{"urlType", 2000}, {"url", text + "privacypolicy.txt"}},
      {{"urlType", 3000}, {"url", op.supportMail}},
      {{"urlType", 3001}, {"url", text + "daifugo_kiyaku.txt"}},
      {{"urlType", 3002}, {"url", text + "privacypolicy.txt"}},
      {{"urlType", 3003}, {"url", text + "daifugo_tokutei_android.txt"}},
      {{"urlType", 3004}, {"url", text + "daifugo_shikin_android.txt"}},
      {{"urlType", 3005}, {"url", text + "daifugo_subscription.txt"}},
      {{"urlType", 3006}, {"url", text + "daifugo_subscription2.txt"}},
      {{"urlType", 3007}, {"url", op.SnsPage()}},
  });

  // The rarity also serves as the background id, so icons of equal rarity share a background.
  t = json::array();
  // The content checkers' icons (checker.json) are in the master only.
  for (const char* table : {"icons", "checkerIcons"})
    for (const auto& i : content.List(table))
      t.push_back({{"iconId", i.value("id", 0)},
                   {"costumeId", i.value("costume", 0)},
                   {"iconName", i.value("name", "")},
                   {"rarityType", i.value("rarity", 1)},
                   {"iconBgId", i.value("rarity", 1)}});
  tables_["mstIconList"] = t;

  t = json::array();
  for (const auto& r : content.List("iconRarities"))
    t.push_back({{"rarityType", r.value("rarityType", 0)},
                 {"upSuicidePctg", r.value("upSuicidePctg", 10000)}});
  tables_["mstIconRarityTypeList"] = t;

  t = json::array();
  for (const auto& p : content.List("pushNotifications"))
    t.push_back({{"notificationId", p.value("id", 0)},
                 {"title", p.value("title", "")},
                 {"body", p.value("body", "")},
                 {"ticker", p.value("ticker", "")}});
  tables_["mstPushNotificationList"] = t;

  // The card count is taken from the content's card ids, not from a field of the member, so it
  // follows when cards are added.
  t = json::array();
  for (const auto& m : content.List("members")) {
    int id = m.value("id", 0);
    t.push_back({{"memberId", id},
                 {"memberName", m.value("name", "")},
                 {"romajiName", m.value("romaji", "")},
                 {"nickname", m.value("nickname", "")},
                 {"teamType", m.value("team", 0)},
                 {"voicePattern", m.value("voicePattern", 1)},
                 {"birthday", m.value("birthday", "")},
                 {"bloodType", m.value("bloodType", "")},
                 {"hometown", m.value("hometown", "")},
                 {"cardCnt", static_cast<int>(content.CardIdsOf(id).size())},
                 {"isGraduate", m.value("graduated", false)}});
  }
  tables_["mstIdolMemberList"] = t;

  // Indexed by rarityType so that each card below finds its rarity entry directly.
  std::map<int, json> rarities;
  for (const auto& r : content.List("rarities"))
    rarities[r.value("rarityType", 0)] = r;
  t = json::array();
  for (const auto& c : content.List("cards")) {
    int rarity = c.value("rarity", 1);
    int id = c.value("id", 0);
    // The last digit of a card id is its step: 1 for the first form, 2 for the evolved one. Card
    // 1012 has k = 2, names 1011 as the card before it if that exists, and gets 10 on top of the
    // base percentage; card 1011 names 0 and gets nothing extra.
    int k = id % 10;
    // Each rarity used by a card must be in the rarities list. An unlisted one would be added here
    // as a null value, and reading maxLevel from null throws.
    const json& r = rarities[rarity];
    // Each content rarity holds two rarity types: the card n = 1 and the
    // card n = 2 it evolves into.
    t.push_back({{"cardId", id},
                 {"cardName", c.value("name", "")},
                 {"memberId", c.value("member", 0)},
                 {"costumeId", c.value("costume", 0)},
                 {"rarityType", Content::RarityType(c)},
                 {"levelUpType", rarity},
                 {"beforeEvolveCardId", k == 2 && content.FindCard(id - 1) ? id - 1 : 0},
                 {"maxLevel", r.value("maxLevel", 20)},
                 {"baseSuicidePctg", r.value("baseSuicidePctg", 100) + (k - 1) * 10},
                 {"superBoostPctg", 0}});
    // Merges the detail fields into the row just added; where a key occurs in both, the one from
    // CardDetails wins.
    t.back().update(CardDetails(content, c));
  }
  // The featured card of a member (its first card of the highest rarity)
  // may carry the boost texts of the gacha content.
  if (content.Root().contains("cardBoosts"))
    for (const auto& b : content.Root()["cardBoosts"]) {
      // Points into the finished card rows, which stay valid because nothing is added to the array
      // any more. The strict comparison keeps the earlier card on a tie: rarity types 3, 5, 5
      // select the second card.
      json* featured = nullptr;
      for (auto& card : t)
        if (card["memberId"] == b.value("member", 0) &&
            (!featured || card["rarityType"].get<int>() > (*featured)["rarityType"].get<int>()))
          featured = &card;
      // A boost for a member without cards is skipped.
      if (!featured) continue;
      // Only keys present in the boost entry are copied, so a missing one leaves the card's value
      // alone, such as the 0 set above for superBoostPctg.
      for (const char* key : {"superBoostPctg", "superBoostPeriod", "sucidePeriod"})
        if (b.contains(key)) (*featured)[key] = b[key];
      (*featured)["isSuperBoostCard"] = b.value("superBoostPctg", 0) > 0;
    }
  tables_["mstIdolCardList"] = t;

  // Spells out one row per level. The experience is the base times the level: with the defaults of
  // 50 and 20 levels, level 1 has 50 and level 20 has 1000. Cards refer to these rows by their own
  // levelUpType, which is their content rarity.
  t = json::array();
  for (const auto& l : content.List("levelUpTypes")) {
    json levels = json::array();
    int maxLevel = l.value("maxLevel", 20);
    int base = l.value("expBase", 50);
    for (int lv = 1; lv <= maxLevel; ++lv)
      levels.push_back({{"level", lv}, {"maxExp", base * lv}});
    t.push_back({{"levelUpType", l.value("levelUpType", 0)}, {"levelList", levels}});
  }
  tables_["mstIdolCardLevelUpList"] = t;

  t = json::array();
  for (const auto& s : content.List("titles"))
    t.push_back({{"syogoId", s.value("id", 0)},
                 {"syogoName", s.value("name", "")},
                 {"syogoType", s.value("type", 1)},
                 {"eventNumber", s.value("eventNumber", 0)},
                 {"bgId", s.value("bg", 1)}});
  tables_["mstSyogoList"] = t;

  t = json::array();
  for (const auto& s : content.List("stamps")) {
    // A stamp whose member is not found keeps its row with an empty idolName.
    const json* m = content.FindMember(s.value("member", 0));
    t.push_back({{"stampId", s.value("id", 0)},
                 {"stampName", s.value("name", "")},
                 {"idolName", m ? Tail(m->value("name", "")) : std::string()}});
  }
  tables_["mstStampList"] = t;

  // The two bonus-ticket tables differ only in their key names.
  auto upTickets = [&content](const char* list, const char* idKey, const char* nameKey) {
    json table = json::array();
    for (const auto& c : content.List(list))
      table.push_back({{idKey, c.value("id", 0)},
                       {nameKey, c.value("name", "")},
                       {"upPctg", c.value("upPctg", 0)},
                       {"description", c.value("description", "")}});
    return table;
  };
  tables_["mstCoinUpTicketList"] = upTickets("coinUpTickets", "coinUpTicketId", "coinUpTicketName");
  tables_["mstCardExpUpTicketList"] =
      upTickets("cardExpUpTickets", "cardExpUpTicketId", "cardExpUpTicketName");

  // Extra missions follow the normal ones in the same table; clients get no mark telling them
  // apart.
  t = json::array();
  std::vector<json> missions;
  for (const char* table : {"missions", "extraMissions"})
    for (const auto& m : content.List(table))
      missions.push_back(m);
  for (const auto& m : missions) {
    // The client's row has a fixed set of three parameters and three reward fields, while the
    // content arrays may be shorter. A params list of [5] becomes 5, 0, 0.
    json params = m.value("params", json::array({0, 0, 0}));
    json reward = m.value("reward", json::array({0, 0, 0}));
    t.push_back({{"missionId", m.value("id", 0)},
                 {"missionName", m.value("name", "")},
                 {"missionType", m.value("type", 1)},
                 {"clearType", m.value("clearType", 1)},
                 {"clearParam1", IntAt(params, 0)},
                 {"clearParam2", IntAt(params, 1)},
                 {"clearParam3", IntAt(params, 2)},
                 {"rewardType", IntAt(reward, 0)},
                 {"rewardId", IntAt(reward, 1)},
                 {"rewardCnt", IntAt(reward, 2)},
                 {"description", m.value("description", "")}});
  }
  tables_["mstMissionList"] = t;

  t = json::array();
  for (const auto& w : content.List("messageWords"))
    t.push_back({{"wordId", w.value("wordId", 0)},
                 {"wordType", w.value("wordType", 0)},
                 {"word", w.value("word", "")}});
  tables_["mstIdolMessageWordList"] = t;

  t = json::array();
  for (const auto& w : content.List("messageWordTypes"))
    t.push_back({{"wordType", w.value("wordType", 0)}, {"wordTypeName", w.value("name", "")}});
  tables_["mstIdolMessageWordTypeList"] = t;

  t = json::array();
  for (const auto& x : content.List("talents"))
    t.push_back({{"talentId", x.value("id", 0)},
                 {"talentName", x.value("name", "")},
                 {"work", x.value("work", "")}});
  tables_["mstTalentList"] = t;

  t = json::array();
  for (const auto& l : content.List("intimacyLevels"))
    t.push_back({{"level", l.value("level", 0)},
                 {"rewardType", l.value("rewardType", 0)},
                 {"rewardDescription", l.value("rewardDescription", "")},
                 {"voiceIndex", l.value("voiceIndex", 0)},
                 {"upSuicidePctg", l.value("upSuicidePctg", 10000)}});
  tables_["mstIdolIntimacyLvList"] = t;

  // These rows come from the operator settings, not the content. Type 1 is used for the kind
  // "consumable" and 2 for anything else.
  t = json::array();
  for (const auto& p : op.storeProducts)
    t.push_back({{"productId", p.productId}, {"productType", p.kind == "consumable" ? 1 : 2}});
  tables_["mstBillingProductList"] = t;

  t = json::array();
  for (const auto& c : content.List("glowsticks"))
    t.push_back({{"cyalumeId", c.value("id", 0)}, {"cyalumeName", c.value("name", "")}});
  tables_["mstCyalumeList"] = t;

  // This has to follow the last change to any table: a table altered afterwards would keep a
  // version that doesn't match its rows, and clients holding the old rows would not be told to
  // fetch it.
  for (const auto& name : TableNames())
    versions_[name] = DigestVersion(tables_[name]);

  // The groups are the unit of download, and each table name stands in exactly one of them. A
  // table left out of all three would never make a group stale, so a change to it would not reach
  // clients through StaleGroups.
  groups_[1] = {"mstSecretQuestionList", "mstUrlList", "mstPushNotificationList",
                "mstBillingProductList"};
  groups_[2] = {"mstIconList",          "mstIconRarityTypeList",  "mstIdolMemberList",
                "mstIdolCardList",      "mstIdolCardLevelUpList", "mstTalentList",
                "mstIdolIntimacyLvList"};
  groups_[3] = {"mstSyogoList",
                "mstStampList",
                "mstCoinUpTicketList",
                "mstCardExpUpTicketList",
                "mstMissionList",
                "mstIdolMessageWordList",
                "mstIdolMessageWordTypeList",
                "mstCyalumeList"};
}

// Unknown names get a shared empty array. It is static because the method returns a reference,
// which has to outlive the call.
const json& MasterData::Table(const std::string& name) const {
  static const json empty = json::array();
  auto it = tables_.find(name);
  return it == tables_.end() ? empty : it->second;
}

// 0 stands for an unknown table; DigestVersion never produces it.
int MasterData::Version(const std::string& name) const {
  auto it = versions_.find(name);
  return it == versions_.end() ? 0 : it->second;
}

// Replaces the hashed version without touching the rows, so a client holding the former number
// sees the table's group as stale. Unknown names are ignored, which keeps new entries out of the
// map.
void MasterData::SetVersion(const std::string& name, int version) {
  if (versions_.count(name)) versions_[name] = version;
}

std::vector<int> MasterData::GroupIds() const {
  std::vector<int> ids;
  for (const auto& [id, _] : groups_)
    ids.push_back(id);
  return ids;
}

// An unknown group gives an empty list instead of an error.
std::vector<std::string> MasterData::GroupTables(int groupId) const {
  auto it = groups_.find(groupId);
  return it == groups_.end() ? std::vector<std::string>{} : it->second;
}

// Walks TableNames rather than the request, so the answer has a fixed order, names a table once
// even if asked for twice, and drops unknown names.
json MasterData::VersionList(const std::vector<std::string>& names) const {
  std::set<std::string> wanted(names.begin(), names.end());
  json list = json::array();
  for (const auto& name : TableNames())
    if (wanted.count(name)) list.push_back({{"tableName", name}, {"version", Version(name)}});
  return list;
}

// Copies the full rows of each known table. The test also matters for the lookup after it, as at()
// would throw on an unknown name.
json MasterData::MasterDataInfo(const std::vector<std::string>& names) const {
  json info = json::object();
  for (const auto& name : names)
    if (tables_.count(name)) info[name] = tables_.at(name);
  return info;
}

// Any doubt about what the client holds leads to a new download. If the list is not an array,
// nothing counts as held and all groups are returned.
std::vector<int> MasterData::StaleGroups(const json& clientVerList) const {
  std::map<std::string, long long> held;
  if (clientVerList.is_array()) {
    for (const auto& e : clientVerList) {
      if (!e.is_object()) continue;
      auto n = e.find("tableName");
      auto v = e.find("version");
      // A malformed entry is skipped rather than refused; its table then counts as not held and
      // its group is sent again.
      if (n == e.end() || !n->is_string() || v == e.end() || !v->is_number_integer()) continue;
      // emplace keeps the first entry if a table is named twice. The version is read as long long,
      // so an oversized number is not cut down to one that happens to match.
      held.emplace(n->get<std::string>(), v->get<long long>());
    }
  }
  std::vector<int> stale;
  for (const auto& [id, names] : groups_) {
    // One missing or differing table makes the whole group stale: a client current on three of the
    // four tables in group 1 still gets group 1. The test is for inequality, not for an older
    // number, because hashed versions have no order.
    bool isStale = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      auto it = held.find(n);
      return it == held.end() || it->second != Version(n);
    });
    if (isStale) stale.push_back(id);
  }
  return stale;
}

}  // namespace refserver
