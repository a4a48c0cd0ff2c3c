// Profile, friends, messages, rankings and records.
#include <algorithm>
#include <map>
#include <sstream>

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
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other || other->userId == c.user->userId)
    throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  auto state = db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them});
  if (state == 1) throw CommandFailure{1, "すでにフレンドです。", 1};
  if (state == 3) throw CommandFailure{1, "すでに申請しています。", 1};
  if (state == 2) {  // they asked first: we are friends now
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state) VALUES(?, ?, 1)", {me, them});
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state) VALUES(?, ?, 1)", {them, me});
  } else {
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state) VALUES(?, ?, 3)", {me, them});
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state) VALUES(?, ?, 2)", {them, me});
  }
  return json::object();
}

json Game::replyFriend(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  bool accept = ReqBool(c.req, "isAccept", false);
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) != 2)
    throw CommandFailure{1, "フレンド申請が見つかりません。", 1};
  if (accept) {
    db_.Run(
        "UPDATE friends SET state=1 WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
        {me, them, them, me});
  } else {
    db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
            {me, them, them, me});
  }
  return json::object();
}

json Game::breakFriend(Ctx& c) {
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
  int64_t day = (NowSec() + 9 * 3600) / 86400;
  if (c.user->profile.value("heartSent", json::object()).value(other->encryptUserId, int64_t{-1}) ==
      day)
    throw CommandFailure{1, "今日はすでにハートを送っています。", 1};
  return json::object();
}

json Game::sendFriendHeart(Ctx& c) {
  checkSendFriendHeart(c);
  int type = static_cast<int>(ReqInt(c.req, "type", 21));
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  int64_t day = (NowSec() + 9 * 3600) / 86400;
  c.user->profile["heartSent"][other->encryptUserId] = day;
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

json Game::getGameRecordHistory(Ctx& c) {
  return {
      {"userSingleGameRecordHistoryList", c.user->profile.value("singleHistory", json::array())},
      {"userMultiGameRecordHistoryList", json::array()}};
}

}  // namespace refserver
