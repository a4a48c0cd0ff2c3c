// Profile, friends, messages, rankings and records.
#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "Game.h"

namespace refserver {

using nlohmann::json;

json Game::changeName(Ctx& c) {
  std::string name = ReqString(c.req, "playerName");
  RequirePlayerName(name);
  c.user->profile["playerName"] = name;
  c.user->profile["renamedAt"] = NowSec();
  return json::object();
}

json Game::checkChangeName(Ctx& c) {
  User& u = Identify(c, false);
  (void)u;
  return json::object();
}

json Game::changeIcon(Ctx& c) {
  int icon = static_cast<int>(ReqInt(c.req, "iconId"));
  if (ItemCount(c.user->userId, "icon", icon) < 1)
    throw CommandFailure{1, "所持していないアイコンです。", 1};
  c.user->profile["iconId"] = icon;
  return json::object();
}

json Game::changeSyogo(Ctx& c) {
  int syogo = static_cast<int>(ReqInt(c.req, "syogoId"));
  if (ItemCount(c.user->userId, "syogo", syogo) < 1)
    throw CommandFailure{1, "所持していない称号です。", 1};
  c.user->profile["syogoId"] = syogo;
  return json::object();
}

json Game::selectOshiMember(Ctx& c) {
  int member = static_cast<int>(ReqInt(c.req, "memberId"));
  const json* m = content_.FindMember(member);
  if (!m || m->value("team", 0) == 99) throw CommandFailure{1, "このメンバーは選べません。", 1};
  c.user->profile["memberId"] = member;
  return json::object();
}

namespace {

constexpr const char* kIdolRefusal = "このアカウントでは\nこの機能を使用することができません。";

// An idol account may not accept, request or release friends.
void RefuseIdol(const Game::User& u) {
  if (u.profile.value("userType", 1) == 2) throw CommandFailure{1, kIdolRefusal, 1};
}

// The day a gift counts for (Japan time).
int64_t GiftDay(int64_t now) {
  return (now + 9 * 3600) / 86400;
}

}  // namespace

json Game::FriendCard(const User& other) {
  const json& p = other.profile;
  int member = p.value("memberId", 0);
  return {{"userId", other.encryptUserId},
          {"playerName", p.value("playerName", "")},
          {"playerRank", p.value("playerRank", 1)},
          {"userType", p.value("userType", 1)},
          {"memberId", member},
          {"cardId", member ? content_.FirstCard(member, 1) : 0},
          {"iconId", p.value("iconId", 901)},
          {"syogoId", p.value("syogoId", 1)},
          {"syogoCnt", 1},
          // The client puts its own "最終プレイ:" before it.
          {"lastPlayMsg", DateText(p.value("lastLoginAt", NowSec()))}};
}

json Game::FriendList(const User& u, int state) {
  json list = json::array();
  const json sent = u.profile.value("heartSent", json::object());
  const int64_t today = GiftDay(NowSec());
  for (const auto& r : db_.Query(
           "SELECT other_id, is_new FROM friends WHERE user_id=? AND state=? ORDER BY other_id",
           {u.userId, int64_t{state}})) {
    auto other = LoadUser(Db::Int(r[0]));
    if (!other) continue;
    json e = FriendCard(*other);
    const bool isNew = Db::Int(r[1]) != 0;
    if (state == 1) {
      e["canSendHeart"] = sent.value(other->encryptUserId, int64_t{-1}) != today;
      e["isNew"] = isNew;
    } else if (state == 2) {
      e["isNew"] = isNew;
    }
    list.push_back(e);
  }
  return list;
}

int Game::MaxFriendCnt(const User& u) const {
  return u.profile.value("maxFriendCnt", 50);
}

namespace {

int64_t CountFriends(Db& db, int64_t userId) {
  return db.QueryInt("SELECT COUNT(*) FROM friends WHERE user_id=? AND state=1", {userId})
      .value_or(0);
}

}  // namespace

// Makes `me` and `them` friends (new to both), within both maximums.
void Game::MakeFriends(const User& me, const User& them) {
  if (CountFriends(db_, me.userId) >= MaxFriendCnt(me))
    throw CommandFailure{1, "フレンド数が上限に達しています。", 1};
  if (CountFriends(db_, them.userId) >= MaxFriendCnt(them))
    throw CommandFailure{1, "相手のフレンド数が上限に達しています。", 1};
  for (auto [a, b] : {std::pair{me.userId, them.userId}, std::pair{them.userId, me.userId}})
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state, is_new) VALUES(?, ?, 1, 1)",
            {a, b});
}

// `from` asks `to`: sent on one side, a new request on the other.
void Game::RecordRequest(int64_t from, int64_t to) {
  db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state, is_new) VALUES(?, ?, 3, 0)",
          {from, to});
  db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state, is_new) VALUES(?, ?, 2, 1)",
          {to, from});
}

json Game::getFriendInfo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "type"));
  if (type < 1 || type > 4) throw BadRequest{"type"};
  return json::object();
}

json Game::searchFriend(Ctx& c) {
  std::string target = ReqString(c.req, "targetUserId");
  auto other = LoadUserByEncryptId(target);
  if (!other || other->userId == c.user->userId) return {{"isSuccessSearch", false}};
  json card = FriendCard(*other);
  bool related = db_.QueryInt("SELECT 1 FROM friends WHERE user_id=? AND other_id=?",
                              {c.user->userId, other->userId})
                     .has_value();
  card["status"] = related ? 1 : 0;
  return {{"isSuccessSearch", true}, {"searchResult", card}};
}

json Game::applyFriend(Ctx& c) {
  RefuseIdol(*c.user);
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other || other->userId == c.user->userId)
    throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  auto state = db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them});
  if (state == 1) throw CommandFailure{1, "すでにフレンドです。", 1};
  if (state == 3) throw CommandFailure{1, "すでに申請しています。", 1};
  if (CountFriends(db_, me) >= MaxFriendCnt(*c.user))
    throw CommandFailure{1, "フレンド数が上限に達しています。", 1};
  if (state == 2) {  // they asked first: we are friends now
    MakeFriends(*c.user, *other);
  } else {
    RecordRequest(me, them);
  }
  return json::object();
}

json Game::replyFriend(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  bool accept = ReqBool(c.req, "isAccept", false);
  if (accept) RefuseIdol(*c.user);
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) != 2)
    throw CommandFailure{1, "フレンド申請が見つかりません。", 1};
  if (accept) {
    MakeFriends(*c.user, *other);
  } else {
    db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
            {me, them, them, me});
  }
  return json::object();
}

json Game::breakFriend(Ctx& c) {
  RefuseIdol(*c.user);
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
          {c.user->userId, other->userId, other->userId, c.user->userId});
  return json::object();
}

json Game::cancelApplyFriend(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) != 3)
    throw CommandFailure{1, "フレンド申請が見つかりません。", 1};
  db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
          {me, them, them, me});
  return json::object();
}

json Game::checkSendFriendHeart(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other || db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?",
                             {c.user->userId, other->userId}) != 1)
    throw CommandFailure{1, "フレンドが見つかりません。", 1};
  if (c.user->profile.value("heartSent", json::object()).value(other->encryptUserId, int64_t{-1}) ==
      GiftDay(NowSec()))
    throw CommandFailure{1, "今日はすでにハートを送っています。", 1};
  return json::object();
}

json Game::sendFriendHeart(Ctx& c) {
  checkSendFriendHeart(c);
  int type = static_cast<int>(ReqInt(c.req, "type", 21));
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  c.user->profile["heartSent"][other->encryptUserId] = GiftDay(NowSec());
  AddPresent(other->userId, 2, 11, 0, 1, c.user->profile.value("playerName", "") + "さんから",
             "ハートが届きました。");
  c.user->profile["friendAdReadyAt"] = NowSec() + (type == 21 ? 600 : 0);
  return json::object();
}

json Game::createSnsInviteUrl(Ctx& c) {
  std::string txn = RandomText(16, "0123456789abcdef");
  c.user->profile["inviteTransactionId"] = txn;
  std::string url = op_.BaseUrl() + "invite?inviteUserId=" + c.user->encryptUserId +
                    "&inviteTransactionId=" + txn;
  return {{"urlMessage", "VELT36大富豪でいっしょに遊ぼう！\n" + url}};
}

json Game::getSnsFriendInviteInfo(Ctx& c) {
  std::string id = ReqString(c.req, "inviteUserId");
  std::string txn = ReqString(c.req, "inviteTransactionId");
  auto other = LoadUserByEncryptId(id);
  if (!other || other->profile.value("inviteTransactionId", "") != txn)
    return {{"inviteFriend", nullptr}, {"inviteFriendMsg", "招待が見つかりませんでした。"}};
  if (other->userId == c.user->userId)
    return {{"inviteFriend", nullptr}, {"inviteFriendMsg", "自分の招待リンクです。"}};
  int64_t me = c.user->userId, them = other->userId;
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) == 1)
    return {{"inviteFriend", nullptr}, {"inviteFriendMsg", "すでにフレンドです。"}};
  // The link stands for the inviter's request, which the invitation answers.
  RecordRequest(them, me);
  return {{"inviteFriend", FriendCard(*other)}, {"inviteFriendMsg", ""}};
}

json Game::postMessage(Ctx& c) {
  std::string text = ReqString(c.req, "wordIds");
  std::stringstream ss(text);
  std::string part;
  json words = json::array();
  while (std::getline(ss, part, '|')) {
    bool known = false;
    for (const auto& w : content_.List("messageWords"))
      known |= std::to_string(w.value("wordId", 0)) == part;
    if (!known) throw CommandFailure{1, "メッセージが正しくありません。", 1};
    words.push_back(std::stoi(part));
  }
  if (words.empty()) throw CommandFailure{1, "メッセージを選んでください。", 1};
  c.user->profile["lastMessage"] = words;
  return json::object();
}

json Game::reviewMessage(Ctx& c) {
  ReqInt(c.req, "messageId");
  json& p = c.user->profile;
  if (p.value("messageReviewed", false)) throw CommandFailure{1, "すでにいいねしています。", 1};
  p["messageReviewed"] = true;
  p["messageGood"] = p.value("messageGood", 0) + 1;
  return json::object();
}

json Game::getGameRanking(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "rankingType"));
  int memberFilter = static_cast<int>(ReqInt(c.req, "memberId", 0));
  int teamFilter = static_cast<int>(ReqInt(c.req, "teamType", 0));
  (void)memberFilter;
  json top = json::array(), own = json::array();
  int rank = 0;
  std::map<int, int64_t> memberPoints;
  for (const auto& r : db_.Query(
           "SELECT user_id FROM users ORDER BY json_extract(profile, '$.rankPoint') DESC, user_id "
           "LIMIT 100")) {
    auto u = LoadUser(Db::Int(r[0]));
    if (!u) continue;
    const json& p = u->profile;
    json line = {{"ranking", ++rank},
                 {"userId", u->userId},
                 {"playerName", p.value("playerName", "")},
                 {"userType", p.value("userType", 1)},
                 {"iconId", p.value("iconId", 901)},
                 {"syogoId", p.value("syogoId", 1)},
                 {"syogoCnt", 1},
                 {"memberId", p.value("memberId", 0)},
                 {"point", p.value("rankPoint", int64_t{0})}};
    top.push_back(line);
    if (u->userId == c.user->userId) own.push_back(line);
    memberPoints[p.value("memberId", 0)] += p.value("rankPoint", int64_t{0});
  }
  json normal = {{"pointType", 1}, {"top100List", top}, {"containsOwnList", own}};
  json idols = json::array(), only = json::array(), teams = json::array(),
       teamIdols = json::array();
  std::vector<std::pair<int64_t, int>> ordered;
  for (int m : content_.MemberIds())
    ordered.push_back({memberPoints[m], m});
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::map<int, int64_t> teamPoints;
  int k = 0;
  for (const auto& [points, m] : ordered) {
    ++k;
    idols.push_back({{"ranking", k},
                     {"memberId", m},
                     {"point", points},
                     {"senbatsuType", k <= 7 ? 1 : 0},
                     {"isPreSenbatsuMember", false},
                     {"isSnsMember", false}});
    only.push_back({{"ranking", k}, {"memberId", m}, {"point", points}, {"isWithin", k <= 7}});
    const json* member = content_.FindMember(m);
    int team = member ? member->value("team", 0) : 0;
    teamPoints[team] += points;
    if (!teamFilter || team == teamFilter)
      teamIdols.push_back({{"ranking", static_cast<int>(teamIdols.size()) + 1},
                           {"memberId", m},
                           {"point", points},
                           {"isWithin", true}});
  }
  int t = 0;
  for (const auto& team : content_.List("teams")) {
    if (team.value("teamType", 0) == 99) continue;
    teams.push_back({{"ranking", ++t},
                     {"teamType", team.value("teamType", 0)},
                     {"teamTypeName", team.value("name", "")},
                     {"point", teamPoints[team.value("teamType", 0)]}});
  }
  json reply = json::object();
  switch (type) {
    case 0:
      reply["canRequestRankingTypeList"] = json::array();
      for (auto [rt, name] : std::vector<std::pair<int, const char*>>{
               {100, "総合ランキング"}, {200, "メンバーランキング"}, {300, "チームランキング"}}) {
        reply["canRequestRankingTypeList"].push_back({{"rankingType", rt},
                                                      {"teamRankingType", 0},
                                                      {"eventName", name},
                                                      {"openDt", "開催中"},
                                                      {"imageUrl", ""},
                                                      {"isTallying", false},
                                                      {"msg", ""},
                                                      {"imageUrl2", ""},
                                                      {"medal", 0},
                                                      {"withinType", 0}});
      }
      reply["currentNormalRanking"] = normal;
      break;
    case 100:
      reply["currentNormalRanking"] = normal;
      break;
    case 101:
      reply["pastNormalRanking"] = normal;
      break;
    case 200:
      reply["currentIdolRankingList"] = idols;
      break;
    case 201:
      reply["pastIdolRankingList"] = idols;
      break;
    case 210:
      reply["currentSpecialRanking"] = normal;
      break;
    case 211:
      reply["pastSpecialRanking"] = normal;
      break;
    case 220:
      reply["currentOnlyIdolRankingList"] = only;
      break;
    case 221:
      reply["pastOnlyIdolRankingList"] = only;
      break;
    case 300:
      reply["currentTeamRankingList"] = teams;
      break;
    case 301:
      reply["pastTeamRankingList"] = teams;
      break;
    case 310:
      reply["currentTeamIdolRankingList"] = teamIdols;
      break;
    case 311:
      reply["pastTeamIdolRankingList"] = teamIdols;
      break;
    case 500:
      reply["currentTgcIdolRankingList"] = only;
      break;
    case 501:
      reply["pastTgcIdolRankingList"] = only;
      break;
    default:
      throw BadRequest{"rankingType"};
  }
  return reply;
}

json Game::getGameRecordHistory(Ctx& c) {
  return {
      {"userSingleGameRecordHistoryList", c.user->profile.value("singleHistory", json::array())},
      {"userMultiGameRecordHistoryList", json::array()}};
}

}  // namespace refserver
