// Profile, friends, messages, rankings and records.
#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "Game.h"

namespace refserver {

using nlohmann::json;

// The name is checked before anything is written, so a throw from the check leaves both the old
// name and the old rename time in place.
json Game::changeName(Ctx& c) {
  std::string name = ReqString(c.req, "playerName");
  RequirePlayerName(name);
  c.user->profile["playerName"] = name;
  c.user->profile["renamedAt"] = NowSec();
  return json::object();
}

// Identify is called for its effect on the request alone. The user it returns is not needed, hence
// the cast, and reaching the empty answer is the success signal.
json Game::checkChangeName(Ctx& c) {
  User& u = Identify(c, false);
  (void)u;
  return json::object();
}

// Ownership is tested before the profile changes: an item count below 1 refuses the icon and the
// worn one stays.
json Game::changeIcon(Ctx& c) {
  int icon = static_cast<int>(ReqInt(c.req, "iconId"));
  if (ItemCount(c.user->userId, "icon", icon) < 1)
    throw CommandFailure{1, "所持していないアイコンです。", 1};
  c.user->profile["iconId"] = icon;
  return json::object();
}

json Game::changeSyogo(Ctx& c) {
  int syogo = static_cast<int>(ReqInt(c.req, "syogoId"));
  // 0 takes the worn title off.
  if (syogo != 0 && ItemCount(c.user->userId, "syogo", syogo) < 1)
    throw CommandFailure{1, "所持していない称号です。", 1};
  c.user->profile["syogoId"] = syogo;
  return json::object();
}

// An unknown member and one of team 99 get the same refusal. The ranking step comes last because
// it is handed the user record, which must already carry the new memberId.
json Game::selectOshiMember(Ctx& c) {
  int member = static_cast<int>(ReqInt(c.req, "memberId"));
  const json* m = content_.FindMember(member);
  if (!m || m->value("team", 0) == 99) throw CommandFailure{1, "このメンバーは選べません。", 1};
  c.user->profile["memberId"] = member;
  StoreMemberRankingPlace(*c.user);
  return json::object();
}

namespace {

constexpr const char* kIdolRefusal = "このアカウントでは\nこの機能を使用することができません。";

// An idol account may not accept, request or release friends.
void RefuseIdol(const Game::User& u) {
  // A profile without userType counts as type 1 and passes.
  if (u.profile.value("userType", 1) == 2) throw CommandFailure{1, kIdolRefusal, 1};
}

// The day a gift counts for (Japan time).
int64_t GiftDay(int64_t now) {
  // Adding nine hours before the division moves the day change to midnight in Japan. With now =
  // 53999 the result is 0, and one second later, 54000 + 32400 = 86400 gives day 1. Two gifts fall
  // on the same day exactly when these numbers are equal.
  return (now + 9 * 3600) / 86400;
}

}  // namespace

// Builds the public view of a player that the friend list, the search and the invitation share. It
// hands out encryptUserId, not the internal userId, and fills each missing profile field with a
// default. Without a chosen member, cardId is 0 and no card is looked up.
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

// Reads one side of the relation, the rows owned by `u`. State 1 is a friend, 2 a request received
// and 3 a request sent. Only the first two carry isNew, and only friends get canSendHeart. Rows
// whose other player can't be loaded are left out, so the list may be shorter than the row count.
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
      // A friend who never got a heart reads as -1, which no current day number equals, so sending
      // is allowed. The flag uses the same comparison as checkSendFriendHeart; change both
      // together or the list will offer hearts that are then refused.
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

// Pending requests (states 2 and 3) are not counted, so they use up no friend places.
int64_t CountFriends(Db& db, int64_t userId) {
  return db.QueryInt("SELECT COUNT(*) FROM friends WHERE user_id=? AND state=1", {userId})
      .value_or(0);
}

}  // namespace

// Makes `me` and `them` friends (new to both), within both maximums.
void Game::MakeFriends(const User& me, const User& them) {
  // Both limits are tested before the first write, so a refusal leaves the rows of both players
  // untouched. With a maximum of 50, a player holding 49 friends passes and one holding 50 does
  // not.
  if (CountFriends(db_, me.userId) >= MaxFriendCnt(me))
    throw CommandFailure{1, "フレンド数が上限に達しています。", 1};
  if (CountFriends(db_, them.userId) >= MaxFriendCnt(them))
    throw CommandFailure{1, "相手のフレンド数が上限に達しています。", 1};
  // A friendship is two rows, one owned by each player, and both must agree. The loop writes (me,
  // them) and then (them, me), each with state 1 and marked new. REPLACE lets these rows take the
  // place of pending ones, which relies on a unique key over the pair.
  for (auto [a, b] : {std::pair{me.userId, them.userId}, std::pair{them.userId, me.userId}})
    db_.Run("INSERT OR REPLACE INTO friends(user_id, other_id, state, is_new) VALUES(?, ?, 1, 1)",
            {a, b});
}

// `from` asks `to`: sent on one side, a new request on the other.
void Game::RecordRequest(int64_t from, int64_t to) {
  // The sender's row gets state 3 and is not new to them; the receiver's row gets state 2 and is.
  // Both writes replace what was there, so a caller must first rule out an existing friendship or
  // it would fall back to a request.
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

// An unknown id and the caller's own id both answer isSuccessSearch false without an error. Status
// is 1 for a relation in any state, so a pending request in either direction counts as much as a
// friendship.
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
  // The state is an optional: with no row between the two it equals none of the numbers below, and
  // the code falls through to a fresh request.
  auto state = db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them});
  if (state == 1) throw CommandFailure{1, "すでにフレンドです。", 1};
  if (state == 3) throw CommandFailure{1, "すでに申請しています。", 1};
  // The caller's own limit already applies when asking. The other player's limit is tested only in
  // MakeFriends, when the friendship is really formed.
  if (CountFriends(db_, me) >= MaxFriendCnt(*c.user))
    throw CommandFailure{1, "フレンド数が上限に達しています。", 1};
  if (state == 2) {  // they asked first: we are friends now
    MakeFriends(*c.user, *other);
  } else {
    RecordRequest(me, them);
  }
  return json::object();
}

// Declining stays open to idol accounts, since only accepting goes through RefuseIdol.
json Game::replyFriend(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  bool accept = ReqBool(c.req, "isAccept", false);
  if (accept) RefuseIdol(*c.user);
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  // The caller's own row must be a received request (state 2). A missing row also compares unequal
  // to 2 and is refused, so nobody can accept a request that was not made.
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) != 2)
    throw CommandFailure{1, "フレンド申請が見つかりません。", 1};
  if (accept) {
    MakeFriends(*c.user, *other);
  } else {
    // Both directions go together; a row left behind would still show the sender an open request
    // and block a new one.
    db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
            {me, them, them, me});
  }
  return json::object();
}

json Game::breakFriend(Ctx& c) {
  RefuseIdol(*c.user);
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  // Finding no rows is not an error, so breaking the same friendship twice gives the same answer.
  db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
          {c.user->userId, other->userId, other->userId, c.user->userId});
  return json::object();
}

json Game::cancelApplyFriend(Ctx& c) {
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  if (!other) throw CommandFailure{1, "プレイヤーが見つかりません。", 1};
  int64_t me = c.user->userId, them = other->userId;
  // Only the side holding state 3, the one that asked, may cancel. The receiver turns a request
  // down through replyFriend.
  if (db_.QueryInt("SELECT state FROM friends WHERE user_id=? AND other_id=?", {me, them}) != 3)
    throw CommandFailure{1, "フレンド申請が見つかりません。", 1};
  db_.Run("DELETE FROM friends WHERE (user_id=? AND other_id=?) OR (user_id=? AND other_id=?)",
          {me, them, them, me});
  return json::object();
}

// Answers by throwing or by returning an empty object, and so serves both as a command and as the
// guard of sendFriendHeart. It changes nothing: the target must be a friend (state 1) who got no
// heart from the caller today.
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
  // This must stay first. It throws for an unknown target, a non-friend or a second heart on one
  // day, and the lookup below uses its result without a null test because of it.
  checkSendFriendHeart(c);
  int type = static_cast<int>(ReqInt(c.req, "type", 21));
  auto other = LoadUserByEncryptId(ReqString(c.req, "targetUserId"));
  // Storing the day number instead of a flag means nothing has to be reset: tomorrow's GiftDay
  // differs and the friend can get a heart again.
  c.user->profile["heartSent"][other->encryptUserId] = GiftDay(NowSec());
  AddPresent(other->userId, 2, 11, 0, 1, c.user->profile.value("playerName", "") + "さんから",
             "ハートが届きました。");
  // Type 21, also the default, sets the ready time 600 seconds ahead; other types set it to now.
  // At second 1000 that is 1600 or 1000.
  c.user->profile["friendAdReadyAt"] = NowSec() + (type == 21 ? 600 : 0);
  return json::object();
}

// The profile has room for one transaction id, so making a new link replaces the id of the
// previous one, and getSnsFriendInviteInfo then no longer accepts that link.
json Game::createSnsInviteUrl(Ctx& c) {
  std::string txn = RandomText(16, "0123456789abcdef");
  c.user->profile["inviteTransactionId"] = txn;
  std::string url = op_.BaseUrl() + "invite?inviteUserId=" + c.user->encryptUserId +
                    "&inviteTransactionId=" + txn;
  return {{"urlMessage", "VELT36大富豪でいっしょに遊ぼう！\n" + url}};
}

// Failed invitations come back as a null inviteFriend with a message, not as a thrown failure. On
// success the request is recorded from the inviter to the caller, which gives the caller the state
// 2 row that replyFriend looks for when accepting.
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

namespace {

constexpr int kMaxMessageWords = 5;
// A member without a posted message shows this one.
constexpr int64_t kDefaultMessageBase = 1000000;

}  // namespace

// Picks the member's newest post by highest id, or else makes up a greeting dated one hour before
// the call. The greeting's id is 1000000 plus the member, such as 1000007 for member 7, so likes
// can be stored for it like for a real post. A member without post or content entry gives null,
// which callers must test for.
json Game::IdolMessageOf(int memberId) {
  auto rows = db_.Query(
      "SELECT message_id, message, post_dt, good_cnt FROM idol_messages WHERE member_id=? "
      "ORDER BY message_id DESC LIMIT 1",
      {int64_t{memberId}});
  int64_t id = kDefaultMessageBase + memberId;
  std::string text;
  int64_t posted = NowSec() - 3600;
  int64_t base = 0;
  if (!rows.empty()) {
    id = Db::Int(rows[0][0]);
    text = Db::Text(rows[0][1]);
    posted = Db::Int(rows[0][2]);
    base = Db::Int(rows[0][3]);
  } else {
    const json* m = content_.FindMember(memberId);
    if (!m) return nullptr;
    text = m->value("nickname", "") + "です！今日もいっしょに大富豪しようね♪";
  }
  // The count shown is the number stored with the message plus one for each like row: 100 stored
  // and 3 rows give 103.
  int64_t goods =
      db_.QueryInt("SELECT COUNT(*) FROM idol_message_goods WHERE message_id=?", {id}).value_or(0);
  return {{"messageId", id},
          {"message", text},
          {"postDt", DateText(posted)},
          {"goodCnt", base + goods}};
}

// One like per user and message: an existing row means no. Ids of 0 or below are refused without a
// query.
bool Game::CanReviewIdolMessage(int64_t userId, int messageId) {
  if (messageId <= 0) return false;
  return !db_.QueryInt("SELECT 1 FROM idol_message_goods WHERE user_id=? AND message_id=?",
                       {userId, int64_t{messageId}})
              .has_value();
}

json Game::postMessage(Ctx& c) {
  if (c.user->profile.value("userType", 1) != 2)
    throw CommandFailure{1, "このアカウントでは\nこの機能を使用することができません。", 1};
  std::string text = ReqString(c.req, "wordIds");
  std::stringstream ss(text);
  std::string part;
  std::string message;
  int count = 0;
  // The word ids come joined by '|' and the words are appended in that order. Ids are compared as
  // text, so "03" does not match word 3, and the empty part in "3||5" matches nothing and refuses
  // the whole message.
  while (std::getline(ss, part, '|')) {
    const json* word = nullptr;
    for (const auto& w : content_.List("messageWords"))
      if (std::to_string(w.value("wordId", 0)) == part) word = &w;
    if (!word) throw CommandFailure{1, "メッセージが正しくありません。", 1};
    message += word->value("word", "");
    ++count;
  }
  // An empty text yields no parts at all, so the loop never runs and this test catches it. Five
  // words pass, six are refused.
  if (count == 0) throw CommandFailure{1, "メッセージを選んでください。", 1};
  if (count > kMaxMessageWords) throw CommandFailure{1, "メッセージが長すぎます。", 1};
  // The post belongs to the member the poster has currently chosen, so that member must exist in
  // the content before the row is written.
  int member = c.user->profile.value("memberId", 0);
  if (!content_.FindMember(member)) throw CommandFailure{1, "メンバーが選ばれていません。", 1};
  db_.Run(
      "INSERT INTO idol_messages(member_id, poster_id, message, post_dt, good_cnt) "
      "VALUES(?, ?, ?, ?, 0)",
      {int64_t{member}, c.user->userId, message, NowSec()});
  return json::object();
}

json Game::reviewMessage(Ctx& c) {
  int64_t id = ReqInt(c.req, "messageId");
  json& p = c.user->profile;
  if (p.value("userType", 1) == 2)
    throw CommandFailure{1, "このアカウントでは\nこの機能を使用することができません。", 1};
  // Only the message now shown for the caller's chosen member can be liked. If a newer post has
  // replaced it in the meantime, the old id no longer matches and is refused.
  json current = IdolMessageOf(p.value("memberId", 0));
  if (!current.is_object() || current.value("messageId", int64_t{0}) != id)
    throw CommandFailure{1, "メッセージが見つかりません。", 1};
  if (!CanReviewIdolMessage(c.user->userId, static_cast<int>(id)))
    throw CommandFailure{1, "すでにいいねしています。", 1};
  db_.Run("INSERT INTO idol_message_goods(user_id, message_id) VALUES(?, ?)", {c.user->userId, id});
  return json::object();
}

json Game::getGameRecordHistory(Ctx& c) {
  return {
      {"userSingleGameRecordHistoryList", c.user->profile.value("singleHistory", json::array())},
      {"userMultiGameRecordHistoryList", c.user->profile.value("multiHistory", json::array())}};
}

}  // namespace refserver
