// Account registration, transfer and clearing.
#include "Cipher.h"
#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Tokens of the sign-in services are kept only as a digest.
std::string Digest(const char* what, const std::string& token) {
  // The label goes in as the first argument of the HMAC, so the same token gives different digests
  // under "line" and "apple". A lookup must use the label the link was stored with, or it finds
  // nothing.
  return HmacSha256Hex(what, token);
}

}  // namespace

// Binds an account to the requesting device: its key replaces the account's own, the row is saved,
// and the account becomes the command's user. The callers run RequireDevice first, since the key
// is not checked again here.
json Game::TransferReply(Ctx& c, User& target) {
  std::string deviceKey = ReqString(c.req, "deviceKey", "");
  // The key being replaced is noted with its user id. A transfer to the device the account is
  // already on leaves no such row.
  if (!target.deviceKey.empty() && target.deviceKey != deviceKey)
    db_.Run("INSERT OR IGNORE INTO gone_accounts(device_key, user_id) VALUES(?, ?)",
            {target.deviceKey, target.userId});
  target.deviceKey = deviceKey;
  // Emptied before the save, so the stored row no longer carries the token of the previous device.
  target.token.clear();
  SaveUser(target);
  json reply = {{"contractVerId", target.contractVer},
                {"privacyPolicyVerId", target.privacyVer},
                {"encryptUserId", target.encryptUserId},
                {"userId", target.userId},
                {"memberId", target.profile.value("memberId", 0)}};
  c.Use(target);
  return reply;
}

// A key of ten characters or fewer is refused without asking the database. The callers read a
// missing key as an empty text, so it ends in this same failure.
static void RequireDevice(Db& db, const std::string& deviceKey) {
  if (deviceKey.size() <= 10 ||
      !db.QueryInt("SELECT 1 FROM devices WHERE device_key=?", {deviceKey})) {
    throw CommandFailure{301, "端末情報が確認できませんでした。\nタイトルに戻ります。", 3};
  }
}

json Game::clearAccount(Ctx& c) {
  User& u = Identify(c, false);
  int64_t id = u.userId;
  db_.Run("INSERT OR IGNORE INTO gone_accounts(device_key, user_id) VALUES(?, ?)",
          {u.deviceKey, id});
  for (const char* sql :
       {"DELETE FROM users WHERE user_id=?", "DELETE FROM cards WHERE user_id=?",
        "DELETE FROM items WHERE user_id=?", "DELETE FROM decks WHERE user_id=?",
        "DELETE FROM presents WHERE user_id=?", "DELETE FROM matches WHERE user_id=?",
        "DELETE FROM match_auth WHERE user_id=?", "DELETE FROM purchases WHERE user_id=?",
        "DELETE FROM online_results WHERE user_id=?"})
    db_.Run(sql, {id});
  // A relation can name the player on either side; deleting by user_id alone would leave others
  // related to a player who is gone.
  db_.Run("DELETE FROM friends WHERE user_id=? OR other_id=?", {id, id});
  // The rows are deleted, so the context must stop naming the player to whatever runs after the
  // command. The pointer is cleared first because it can point into storage.
  c.user = nullptr;
  c.storage.reset();
  return json::object();
}

json Game::transferGameData(Ctx& c) {
  RequireDevice(db_, ReqString(c.req, "deviceKey", ""));
  std::string mail = ReqString(c.req, "mailAddress");
  std::string password = ReqString(c.req, "password");
  auto id = db_.QueryInt(
      "SELECT user_id FROM users WHERE json_extract(profile, '$.mailAddress')=? AND "
      "json_extract(profile, '$.password')=?",
      {mail, password});
  // Empty input is refused even if a profile matched it, and all the cases share one message, so
  // the reply does not tell which part was wrong.
  if (mail.empty() || password.empty() || !id)
    throw CommandFailure{1, "メールアドレスまたはパスワードが正しくありません。", 1};
  User target = *LoadUser(*id);
  return TransferReply(c, target);
}

// Only digest is bound as a parameter. profileKey becomes part of the SQL text, so it must be a
// literal from the code, never a value from the request.
json Game::TransferLinkedReply(Ctx& c, const char* profileKey, const std::string& digest) {
  // Cancelling a link leaves an empty text in the profile, so a query with an empty digest would
  // match an account that has no link.
  auto id = digest.empty() ? std::nullopt
                           : db_.QueryInt(std::string("SELECT user_id FROM users WHERE "
                                                      "json_extract(profile, '$.") +
                                              profileKey + "')=?",
                                          {digest});
  if (!id) throw CommandFailure{1, "連携されたアカウントが見つかりませんでした。", 1};
  User target = *LoadUser(*id);
  return TransferReply(c, target);
}

json Game::transferGameDataByLine(Ctx& c) {
  RequireDevice(db_, ReqString(c.req, "deviceKey", ""));
  std::string token = ReqString(c.req, "accessToken");
  return TransferLinkedReply(c, "lineToken", token.empty() ? "" : Digest("line", token));
}

json Game::transferGameDataByApple(Ctx& c) {
  RequireDevice(db_, ReqString(c.req, "deviceKey", ""));
  std::string response = ReqString(c.req, "appleResponse");
  // The cut to 24 characters must equal the one in registerAppleAccount; a full digest would never
  // match the stored one. An empty response stays empty, as hashing it would give a digest to
  // search for.
  return TransferLinkedReply(c, "appleId",
                             response.empty() ? "" : Digest("apple", response).substr(0, 24));
}

json Game::registerAccount(Ctx& c) {
  std::string mail = ReqString(c.req, "mailAddress");
  int question = static_cast<int>(ReqInt(c.req, "questionId"));
  std::string answer = ReqString(c.req, "answer");
  if (mail.size() < 5 || mail.size() > 200 || mail.find('@') == std::string::npos)
    throw CommandFailure{1, "メールアドレスが正しくありません。", 1};
  bool known = false;
  for (const auto& q : content_.List("secretQuestions"))
    known |= q.value("id", 0) == question;
  if (!known || answer.empty()) throw CommandFailure{1, "秘密の質問の答えを入力してください。", 1};
  // The player's own row is left out, so registering the same address again is allowed; it
  // replaces the question and answer and draws a new password.
  if (db_.QueryInt("SELECT 1 FROM users WHERE json_extract(profile, '$.mailAddress')=? AND "
                   "user_id<>?",
                   {mail, c.user->userId}))
    throw CommandFailure{1, "このメールアドレスはすでに登録されています。", 1};
  json& p = c.user->profile;
  p["mailAddress"] = mail;
  p["questionId"] = question;
  p["answerDigest"] = Digest("answer", answer);
  // The alphabet has no l, o, 0 or 1, which are easily misread when copied by hand.
  // transferGameData compares against this text.
  p["password"] = RandomText(10, "abcdefghijkmnpqrstuvwxyz23456789");
  return json::object();
}

json Game::registerLineAccount(Ctx& c) {
  std::string token = ReqString(c.req, "accessToken");
  if (token.empty()) throw CommandFailure{1, "LINE連携に失敗しました。", 1};
  c.user->profile["lineToken"] = Digest("line", token);
  return json::object();
}

json Game::registerAppleAccount(Ctx& c) {
  std::string response = ReqString(c.req, "appleResponse");
  bool force = ReqBool(c.req, "isForceRegist", false);
  if (response.empty()) throw CommandFailure{1, "Appleでサインインに失敗しました。", 1};
  json& p = c.user->profile;
  bool linked = !p.value("lineToken", "").empty() || !p.value("appleId", "").empty();
  // With a link to either service and no force flag, nothing is changed and the reply asks for
  // confirmation; a second request with isForceRegist set then replaces the link.
  if (linked && !force) return {{"isConfirm", true}};
  p["lineToken"] = "";
  p["appleId"] = Digest("apple", response).substr(0, 24);
  return {{"isConfirm", false}};
}

json Game::cancelLineAccount(Ctx& c) {
  User& u = Identify(c, false);
  u.profile["lineToken"] = "";
  return json::object();
}

json Game::cancelAppleAccount(Ctx& c) {
  c.user->profile["appleId"] = "";
  return json::object();
}

}  // namespace refserver
