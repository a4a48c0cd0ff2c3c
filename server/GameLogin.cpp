// Start-up and login commands.
#include <set>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Cuts the text at each separator and keeps empty parts: "a||b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // The last part has no separator after it, so it is added once the loop is done.
  parts.push_back(cur);
  return parts;
}

}  // namespace

// Registers a device under a fresh key and sends the tables of master group 1 with their versions,
// so the client has them before a user exists.
json Game::createDeviceKey(Ctx& c) {
  std::string clientKey = ReqString(c.req, "clientDeviceKey", "");
  std::string deviceKey;
  // Draws again until no device holds the key.
  do {
    deviceKey = RandomText(32, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
  } while (db_.QueryInt("SELECT 1 FROM devices WHERE device_key=?", {deviceKey}));
  db_.Run("INSERT INTO devices(device_key, client_device_key, created) VALUES(?, ?, ?)",
          {deviceKey, clientKey, NowSec()});
  auto tables = master_.GroupTables(1);
  return {{"deviceKey", deviceKey},
          {"masterVerList", master_.VersionList(tables)},
          {"masterDataInfo", master_.MasterDataInfo(tables)}};
}

json Game::createUser(Ctx& c) {
  std::string deviceKey = ReqString(c.req, "deviceKey", "");
  // Keys of ten characters or fewer are turned down without asking the database; those made by
  // createDeviceKey have 32.
  if (deviceKey.size() <= 10 ||
      !db_.QueryInt("SELECT 1 FROM devices WHERE device_key=?", {deviceKey})) {
    throw CommandFailure{301, "端末情報が確認できませんでした。\nタイトルに戻ります。", 3};
  }
  std::string name = ReqString(c.req, "playerName");
  std::string deviceName = ReqString(c.req, "deviceName", "");
  RequirePlayerName(name);
  std::string encryptId;
  // The first digit is drawn without 0, so the id keeps its nine digits even when read as a
  // number. The loop repeats until no user has it.
  do {
    encryptId = RandomText(1, "123456789") + RandomText(8, "0123456789");
  } while (db_.QueryInt("SELECT 1 FROM users WHERE encrypt_user_id=?", {encryptId}));
  int64_t now = NowSec();
  // The starting profile. There is no lastLoginDay in it, so the first login counts as a new day
  // and raises loginDays from 0 to 1; eventRewardPending lets distEventReward pay out once.
  json profile = {{"playerName", name}, {"deviceName", deviceName},
                  {"playerRank", 1},    {"playerExp", 0},
                  {"heart", 5},         {"heartAt", now},
                  {"heartItemCnt", 3},  {"coin", 1000},
                  {"paidCoin", 0},      {"fugoTicket", 1},
                  {"daifugoTicket", 1}, {"iconId", 901},
                  {"syogoId", 1},       {"memberId", 0},
                  {"cardDeckId", 1},    {"gpCardDeckId", 1},
                  {"stampDeckId", 1},   {"cyalumeDeckId", 1},
                  {"loginDays", 0},     {"eventRewardPending", true},
                  {"createdAt", now}};
  // The token is stored empty, as login is what issues one.
  db_.Run(
      "INSERT INTO users(encrypt_user_id, device_key, token, contract_ver, privacy_ver, profile) "
      "VALUES(?, ?, '', ?, ?, ?)",
      {encryptId, deviceKey, int64_t{contractVer_}, int64_t{privacyVer_}, profile.dump()});
  // The id must be read before another insert runs. The new user is then loaded into the context,
  // because the starter items below are given to c.user.
  int64_t userId = db_.LastInsertId();
  c.Use(*LoadUser(userId));
  GrantStarterItems(*c.user);
  if (gameEvents_) SwitchOnGameEvents(*c.user);
  return {{"contractVerId", contractVer_},
          {"privacyPolicyVerId", privacyVer_},
          {"encryptUserId", encryptId},
          {"userId", userId}};
}

// Checks the accepted terms, issues a token, pays the daily bonus, credits pending purchases, and
// then gathers what the client needs at start-up.
json Game::login(Ctx& c) {
  User& u = Identify(c, false);
  int contract = static_cast<int>(ReqInt(c.req, "contractVerId", 0));
  int privacy = static_cast<int>(ReqInt(c.req, "privacyPolicyVerId", 0));
  // A client behind on both documents hears about the contract first and about the privacy policy
  // on its next try. Both checks come before the token and the bonus, so a refused login changes
  // neither.
  if (contract < contractVer_) {
    throw CommandFailure{102,
                         "利用規約が更新されました。\n内容をご確認ください。",
                         3,
                         {{"newContractVerId", contractVer_}}};
  }
  if (privacy < privacyVer_) {
    throw CommandFailure{103,
                         "プライバシーポリシーが更新されました。\n内容をご確認ください。",
                         3,
                         {{"newPrivacyPolicyVerId", privacyVer_}}};
  }
  u.contractVer = contract;
  u.privacyVer = privacy;
  // Each login that gets this far replaces the token stored for the user.
  u.token = RandomText(32, "0123456789abcdef");
  json& p = u.profile;
  int64_t now = NowSec();
  // Counts days in UTC+9, so the date changes at midnight in Japan. At 15:00 UTC on the first day
  // of the epoch, 54000 + 32400 makes 86400, which is already day 1.
  int64_t day = (now + 9 * 3600) / 86400;
  // The default of -1 matches no current day, so a profile without a stored day gets its first
  // bonus.
  bool newDay = p.value("lastLoginDay", int64_t{-1}) != day;
  if (newDay) {
    int days = p.value("loginDays", 0) + 1;
    p["loginDays"] = days;
    p["lastLoginDay"] = day;
    static const int bonus[7][3] = {{20, 0, 300}, {10, 0, 1}, {20, 0, 500}, {65, 506, 5},
                                    {20, 0, 800}, {10, 0, 2}, {74, 0, 1}};
    // The seven rows repeat by the number of days logged in, not by consecutive days: day 4 takes
    // the fourth row, day 8 the first again, and a missed day does not reset the cycle. A row
    // holds the three reward arguments of GiveReward.
    const int* b = bonus[(days - 1) % 7];
    GiveReward(u, b[0], b[1], b[2]);
  }
  p["lastLoginAt"] = now;
  StoreMemberRankingPlace(u);

  json results = json::array();
  // The conditional produces a temporary, which the const reference keeps alive until the function
  // ends. A request without the field counts as an empty list.
  const json& pending =
      c.req.contains("androidPurchaseList") ? c.req["androidPurchaseList"] : json::array();
  if (!pending.is_array()) throw BadRequest{"androidPurchaseList"};
  for (const auto& e : pending) {
    // A malformed entry is passed over so that the others are still credited, whereas a value that
    // is not a list at all is refused above.
    if (!e.is_object()) continue;
    std::string signature = e.value("signature", "");
    std::string data = e.value("purchaseResultJson", "");
    // Every receipt gets its own status, and the signature is sent back with it so that the client
    // can match the two.
    int status = CreditAndroidReceipt(u, data, signature, 0, now);
    results.push_back({{"signature", signature},
                       {"status", status},
                       {"isSandBox", true},
                       {"distType", 0},
                       {"distCnt", 0}});
  }

  const json sheets = TakeStartupFlags(u);
  json reply = {{"token", u.token},
                {"needDispLoginBonus", sheets["daily"]},
                {"needDispSsLoginBonus", sheets["subscription"]},
                {"needDispSpecialLoginBonus", sheets["special"]},
                {"needDispBirthdayLoginBonus", sheets["birthday"]},
                {"needDispComeBackLoginBonus", sheets["comeBack"]},
                {"needDistEventReward", p.value("eventRewardPending", false)},
                {"remainOpenCnt", p.value("remainOpenCnt", 3)},
                {"graduateMsg", ""},
                {"costumeUpSuicidePctg", 12000},
                {"distAndroidPurchaseResultList", results}};
  // A client that sends no version list is compared as holding none. The field masterGroupIdList
  // is added only when some group is out of date.
  std::vector<int> stale = master_.StaleGroups(c.req.value("masterVerList", json::array()));
  if (!stale.empty()) {
    json groups = json::array();
    for (int g : stale)
      groups.push_back({{"groupId", g}});
    reply["masterGroupIdList"] = groups;
  }
  json notDisp = json::array();
  for (const auto& m : content_.List("members"))
    if (m.value("team", 0) == 99) notDisp.push_back({{"memberId", m.value("id", 0)}});
  reply["notDispOshiMemberIdList"] = notDisp;
  return reply;
}

json Game::getMasterData(Ctx& c) {
  int groupId = static_cast<int>(ReqInt(c.req, "groupId"));
  std::string names = ReqString(c.req, "tableNames", "");
  // The group must have tables even when the request names the tables itself.
  std::vector<std::string> tables = master_.GroupTables(groupId);
  if (tables.empty()) throw CommandFailure{1, "マスターデータが見つかりません。", 3};
  if (!names.empty()) {
    // Named tables replace the group's list altogether and are picked from all table names. The
    // set folds repeats, unknown names drop out, and the result follows the order of TableNames
    // and not that of the request.
    std::set<std::string> wanted;
    for (const auto& n : Split(names, '|'))
      wanted.insert(n);
    std::vector<std::string> chosen;
    for (const auto& t : MasterData::TableNames())
      if (wanted.count(t)) chosen.push_back(t);
    tables = chosen;
  }
  return {{"masterVerList", master_.FullVersionList()},
          {"masterDataInfo", master_.MasterDataInfo(tables)}};
}

json Game::distEventReward(Ctx& c) {
  json& p = c.user->profile;
  // Clearing the flag after the present is added makes a second call do nothing; the reply is an
  // empty object either way.
  if (p.value("eventRewardPending", false)) {
    AddPresent(c.user->userId, 1, 20, 0, 1000, "イベント報酬", "開催記念イベントの報酬です。");
    p["eventRewardPending"] = false;
  }
  return json::object();
}

// Answers with an empty object and touches no state.
json Game::timeProc(Ctx&) {
  return json::object();
}

json Game::registerReview(Ctx& c) {
  // GameResultFor reads this flag and stops asking for a review once it is true.
  c.user->profile["isReviewed"] = ReqBool(c.req, "isReviewed", false);
  return json::object();
}

json Game::updatePushKey(Ctx& c) {
  std::string key = ReqString(c.req, "pushKey");
  // Keeps only whether a key was sent, not the key itself.
  c.user->profile["hasPushKey"] = !key.empty();
  return json::object();
}

json Game::noticeAttStatus(Ctx& c) {
  c.user->profile["attStatus"] = ReqInt(c.req, "status");
  return json::object();
}

}  // namespace refserver
