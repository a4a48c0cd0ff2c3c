/*
 * Runs the game's commands against the SQLite state and builds their JSON replies. Handle looks a
 * command up by name and tries it as a reader on a snapshot; if it turns out to change something,
 * it is run again on the writer thread inside a transaction. Run identifies the player, calls the
 * handler, merges its keys over a common envelope and saves the player. Player state is split:
 * counters and choices sit in a JSON profile that is changed in memory and saved by Run, while
 * cards, items, decks and presents are rows the helpers write at once. Commands hold the settings
 * lock shared from start to end, so the clock, versions and match server stay put while one runs.
 */
#include "Game.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <shared_mutex>
#include <variant>

#include "Cipher.h"

namespace refserver {

using nlohmann::json;

namespace {

// Hearts come back by themselves up to this number. Rewards may lift the count above it, as far as
// kMaxHeartPlus, and RefreshTimers leaves such a surplus alone.
constexpr int kMaxHeart = 5;
constexpr int kMaxHeartPlus = 99;
constexpr int kHeartRecoverSec = 1800;
constexpr int64_t kMaxCoin = 999999999;
// Caps the rows of the items table and also the ticket, key and piece counters in the profile.
// GiveReward and RewardFits must use the same cap for the same reward.
constexpr int kMaxItem = 9999;

// The game whose command this thread runs as a reader, if any.
thread_local const Game* tReader = nullptr;

// If lo were above hi, lo would win. A typical use is Clamp(9990 + 20, 0, 9999), which gives 9999:
// the 11 above the cap are lost, not reported.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return std::max(lo, std::min(hi, v));
}

// Counts code points by skipping UTF-8 continuation bytes, whose top two bits are 10. "大富豪" is
// nine bytes and counts as 3. Malformed text is not rejected here.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The names come from the handler table once, on the first call, in the sorted order of its map;
// later calls return the same list.
const std::vector<std::string>& Game::Commands() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, _] : Handlers())
      n.push_back(name);
    return n;
  }();
  return names;
}

bool Game::IsKnown(const std::string& command) {
  return Handlers().count(command) > 0;
}

// Tells Run whether to identify the player by device key and token before the handler starts. A
// command in the set below reaches its handler with no player in the context. A name with no
// handler is not gated either, but Handle turns it away before this is asked.
bool Game::IsGated(const std::string& command) {
  static const std::set<std::string> open = {"createDeviceKey",
                                             "createUser",
                                             "login",
                                             "clearAccount",
                                             "transferGameData",
                                             "transferGameDataByLine",
                                             "transferGameDataByApple",
                                             "cancelLineAccount",
                                             "checkChangeName"};
  return IsKnown(command) && !open.count(command);
}

const std::map<std::string, Game::Handler>& Game::Handlers() {
  // The macro makes the command's name and its method from the same word, so a command can't be
  // bound to a method of another name. A new command needs a line here to be reachable, and it is
  // gated unless IsGated lists it as open.
  static const std::map<std::string, Handler> handlers = {
#define CMD(name) {#name, &Game::name}
      CMD(createDeviceKey),
      CMD(createUser),
      CMD(login),
      CMD(getMasterData),
      CMD(distEventReward),
      CMD(timeProc),
      CMD(registerReview),
      CMD(updatePushKey),
      CMD(noticeAttStatus),
      CMD(beginSingleGame),
      CMD(endSingleGame),
      CMD(getMultiOpenInfo),
      CMD(useGbtItem),
      CMD(getMultiServerInfo),
      CMD(useGpItem),
      CMD(changeGpIdolCardDeckId),
      CMD(clearAccount),
      CMD(transferGameData),
      CMD(transferGameDataByLine),
      CMD(transferGameDataByApple),
      CMD(registerAccount),
      CMD(registerLineAccount),
      CMD(registerAppleAccount),
      CMD(cancelLineAccount),
      CMD(cancelAppleAccount),
      CMD(getCollectionInfoList),
      CMD(getIdolCardList),
      CMD(setIdolCardDeck),
      CMD(getAutoSelectDeckList),
      CMD(setCyalumeDeck),
      CMD(setStampDeck),
      CMD(changeHomeLockCard),
      CMD(changeOshiIdolCard),
      CMD(getIdolMovieUrl),
      CMD(resetNewFlg),
      CMD(getMstShop),
      CMD(declarePurchase),
      CMD(purchase),
      CMD(cancelPurchase),
      CMD(registerAge),
      CMD(getGachaInfo),
      CMD(gacha),
      CMD(getExchangeInfo),
      CMD(exchange),
      CMD(playVideo),
      CMD(useHeartItem),
      CMD(getMstNotice),
      CMD(getMstEventNotice),
      CMD(getMultiBasicEventInfo),
      CMD(getMultiSpecialEventInfo),
      CMD(getPictureMatchInfo),
      CMD(openPictureMatchCard),
      CMD(openLockbox),
      CMD(selectHighLow),
      CMD(payBackHighLow),
      CMD(getMissionInfo),
      CMD(receiveMissionReward),
      CMD(getPresentBoxInfo),
      CMD(receivePresentBox),
      CMD(changeName),
      CMD(checkChangeName),
      CMD(changeIcon),
      CMD(changeSyogo),
      CMD(selectOshiMember),
      CMD(getFriendInfo),
      CMD(searchFriend),
      CMD(applyFriend),
      CMD(replyFriend),
      CMD(breakFriend),
      CMD(cancelApplyFriend),
      CMD(checkSendFriendHeart),
      CMD(sendFriendHeart),
      CMD(createSnsInviteUrl),
      CMD(getSnsFriendInviteInfo),
      CMD(postMessage),
      CMD(reviewMessage),
      CMD(getGameRanking),
      CMD(getGameRecordHistory),
#undef CMD
  };
  return handlers;
}

Game::Game(Db& db, const Content& content, MasterData& master, const OperatorSettings& op,
           std::optional<uint64_t> seed)
    : db_(db), content_(content), master_(master), op_(op), clock_([] {
        return std::chrono::system_clock::now();
      }) {
  // Only a seeded game gets a generator of its own, which makes its draws repeatable. Without a
  // seed rng_ stays empty, and Rand and RandomText take their bytes from RandomBytes.
  if (seed) rng_.emplace(*seed ^ 0x5645'4c54'3336'0000ull);
  CreateSchema();
}

// Runs at each construction, on a new state as well as an old one, so each step either says IF NOT
// EXISTS or first checks that it is still to be done. The order matters: the users columns come
// first, then the member_points table summed from them, then the triggers that keep those sums up
// to date.
void Game::CreateSchema() {
  db_.Exec(R"sql(
CREATE TABLE IF NOT EXISTS devices(device_key TEXT PRIMARY KEY, client_device_key TEXT,
  created INTEGER);
CREATE TABLE IF NOT EXISTS users(user_id INTEGER PRIMARY KEY AUTOINCREMENT,
  encrypt_user_id TEXT UNIQUE, device_key TEXT, token TEXT, contract_ver INTEGER,
  privacy_ver INTEGER, profile TEXT);
CREATE TABLE IF NOT EXISTS cards(serial_no INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER,
  card_id INTEGER, level INTEGER, exp INTEGER, is_new INTEGER, boost_status INTEGER);
-- The special-attack rate of a card granted with one of its own (admin).
CREATE TABLE IF NOT EXISTS card_pctg(serial_no INTEGER PRIMARY KEY, pctg INTEGER);
CREATE TABLE IF NOT EXISTS items(user_id INTEGER, kind TEXT, item_id INTEGER, cnt INTEGER,
  is_new INTEGER, PRIMARY KEY(user_id, kind, item_id));
CREATE TABLE IF NOT EXISTS decks(user_id INTEGER, kind TEXT, deck_id INTEGER, data TEXT,
  PRIMARY KEY(user_id, kind, deck_id));
CREATE TABLE IF NOT EXISTS purchases(transaction_id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER, shop_type INTEGER, goods_id INTEGER, product_id TEXT, status INTEGER,
  signature TEXT, created INTEGER);
CREATE TABLE IF NOT EXISTS matches(transaction_id INTEGER PRIMARY KEY, user_id INTEGER,
  request TEXT, begin_reply TEXT, end_reply TEXT, created INTEGER);
CREATE TABLE IF NOT EXISTS match_auth(auth_key INTEGER PRIMARY KEY, user_id INTEGER,
  matching_type INTEGER, created INTEGER);
-- What each online match credited each of its players, once.
CREATE TABLE IF NOT EXISTS online_results(match_key TEXT, user_id INTEGER, result TEXT,
  created INTEGER, PRIMARY KEY(match_key, user_id));
CREATE TABLE IF NOT EXISTS presents(present_seq INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER, box_type INTEGER, reward_type INTEGER, reward_id INTEGER, reward_cnt INTEGER,
  title TEXT, body TEXT, received INTEGER);
-- A relation as one player sees it: state 1 friends, 2 a request received,
-- 3 a request sent; is_new until the player's list clears its marks.
CREATE TABLE IF NOT EXISTS friends(user_id INTEGER, other_id INTEGER, state INTEGER,
  is_new INTEGER DEFAULT 0, PRIMARY KEY(user_id, other_id));
-- Idol messages by member (the latest is the current one) and their goods.
CREATE TABLE IF NOT EXISTS idol_messages(message_id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER, poster_id INTEGER, message TEXT, post_dt INTEGER, good_cnt INTEGER);
CREATE TABLE IF NOT EXISTS idol_message_goods(user_id INTEGER, message_id INTEGER,
  PRIMARY KEY(user_id, message_id));
-- Device keys whose account was transferred to another device or cleared.
CREATE TABLE IF NOT EXISTS gone_accounts(device_key TEXT, user_id INTEGER,
  PRIMARY KEY(device_key, user_id));
-- Every command reads one player's rows: without these each read scans
-- every player's, and a command costs more the more players there are.
CREATE INDEX IF NOT EXISTS cards_by_user ON cards(user_id);
CREATE INDEX IF NOT EXISTS presents_by_user ON presents(user_id, box_type);
CREATE INDEX IF NOT EXISTS matches_by_user ON matches(user_id);
CREATE INDEX IF NOT EXISTS purchases_by_user ON purchases(user_id);
CREATE INDEX IF NOT EXISTS purchases_by_signature ON purchases(signature);
CREATE INDEX IF NOT EXISTS match_auth_by_user ON match_auth(user_id);
)sql");
  // The favourite member and the rank points also stand in columns of their
  // own, so the member ranking sums two columns instead of reading every
  // player's profile. A state from before them gets them once, from the profiles.
  if (db_.QueryInt("SELECT COUNT(*) FROM pragma_table_info('users') WHERE name='member_id'")
          .value_or(0) == 0) {
    // One transaction, because the check above looks for member_id alone. If the process stopped
    // between the two ALTERs without it, the next start would find member_id and never add
    // rank_point. A profile that lacks a key gives 0 through COALESCE.
    db_.Exec(R"sql(
BEGIN;
ALTER TABLE users ADD COLUMN member_id INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN rank_point INTEGER NOT NULL DEFAULT 0;
UPDATE users SET member_id=COALESCE(CAST(json_extract(profile, '$.memberId') AS INTEGER), 0),
  rank_point=COALESCE(CAST(json_extract(profile, '$.rankPoint') AS INTEGER), 0);
COMMIT;
)sql");
  }
  // The member ranking's sums, kept by the database itself as players are
  // added, saved or removed: a ranking place (at every login, member choice
  // and match end, on the writer) reads a dozen rows however many players
  // there are. A state from before them gets them once, from the columns.
  if (!db_.QueryInt("SELECT 1 FROM sqlite_master WHERE type='table' AND name='member_points'")) {
    // The table and its first sums are committed together, so the table's existence proves that it
    // was filled. This has to precede the triggers, which only add and subtract differences and
    // would never supply the points players already had.
    db_.Exec(R"sql(
BEGIN;
CREATE TABLE member_points(member_id INTEGER PRIMARY KEY, points INTEGER NOT NULL);
INSERT INTO member_points(member_id, points)
  SELECT member_id, COALESCE(SUM(rank_point), 0) FROM users GROUP BY member_id;
COMMIT;
)sql");
  }
  // An update takes the old points from the old member and adds the new ones to the new member. A
  // player with 40 points who moves from member 3 to member 5 lowers 3 by 40 and raises 5 by 40;
  // one who stays and goes from 40 to 55 changes the sum by 15. SaveUser sets both columns at each
  // save, so the WHEN clause is what spares member_points a write when neither value changed.
  db_.Exec(R"sql(
CREATE TRIGGER IF NOT EXISTS member_points_on_insert AFTER INSERT ON users BEGIN
  INSERT INTO member_points(member_id, points) VALUES(new.member_id, new.rank_point)
    ON CONFLICT(member_id) DO UPDATE SET points=points+excluded.points;
END;
CREATE TRIGGER IF NOT EXISTS member_points_on_update AFTER UPDATE OF member_id, rank_point ON users
  WHEN old.member_id IS NOT new.member_id OR old.rank_point IS NOT new.rank_point BEGIN
  UPDATE member_points SET points=points-old.rank_point WHERE member_id=old.member_id;
  INSERT INTO member_points(member_id, points) VALUES(new.member_id, new.rank_point)
    ON CONFLICT(member_id) DO UPDATE SET points=points+excluded.points;
END;
CREATE TRIGGER IF NOT EXISTS member_points_on_delete AFTER DELETE ON users BEGIN
  UPDATE member_points SET points=points-old.rank_point WHERE member_id=old.member_id;
END;
)sql");
  // Serial numbers and transaction ids beyond 32 bits, so 64-bit handling is exercised.
  if (!db_.QueryInt("SELECT seq FROM sqlite_sequence WHERE name='cards'")) {
    // SQLite adds a table's row to sqlite_sequence at its first AUTOINCREMENT insert, so no row
    // means no card was ever added. The first card then gets serial 3000000001. A state that
    // already has cards keeps its own numbering.
    db_.Run("INSERT INTO sqlite_sequence(name, seq) VALUES('cards', 3000000000)");
  }
  if (!db_.QueryInt("SELECT seq FROM sqlite_sequence WHERE name='purchases'")) {
    db_.Run("INSERT INTO sqlite_sequence(name, seq) VALUES('purchases', 7000000000)");
  }
}

// The setters take the settings lock alone and so wait for running commands to end, since Handle
// holds it shared throughout. For the same reason a command handler must not call one: it would
// wait for its own command.
void Game::SetClock(Clock clock) {
  std::unique_lock lock(settingsMu_);
  clock_ = std::move(clock);
}

void Game::SetMatchServer(std::string host, int port) {
  std::unique_lock lock(settingsMu_);
  matchHost_ = std::move(host);
  matchPort_ = port;
}

void Game::SetMasterVersion(const std::string& tableName, int version) {
  std::unique_lock lock(settingsMu_);
  master_.SetVersion(tableName, version);
}

void Game::SetTermsVersions(int contractVerId, int privacyPolicyVerId) {
  std::unique_lock lock(settingsMu_);
  contractVer_ = contractVerId;
  privacyVer_ = privacyPolicyVerId;
}

// Returns 0 for an unknown key, which can't be mistaken for a player because the AUTOINCREMENT ids
// start at 1. In that case *matchingType is left as it was; the pointer may also be null.
int64_t Game::AuthKeyOwner(int64_t authKey, int* matchingType) {
  std::shared_lock settings(settingsMu_);
  Db::Snapshot snapshot(db_);
  auto rows =
      db_.Query("SELECT user_id, matching_type FROM match_auth WHERE auth_key=?", {authKey});
  if (rows.empty()) return 0;
  if (matchingType) *matchingType = static_cast<int>(Db::Int(rows[0][1]));
  return Db::Int(rows[0][0]);
}

// Lists a player's purchases in the order they were made, whatever their status, and counts those
// with status 1. Two rows of one product with status 1 and a third with status 0 give three
// purchases, credited 2 and 2 under that product.
nlohmann::json Game::PurchaseRows(int64_t userId) {
  Db::Snapshot snapshot(db_);
  auto rows = db_.Query(
      "SELECT transaction_id, shop_type, goods_id, product_id, status FROM purchases "
      "WHERE user_id=? ORDER BY transaction_id",
      {userId});
  nlohmann::json list = nlohmann::json::array();
  nlohmann::json byProduct = nlohmann::json::object();
  int credited = 0;
  for (const auto& r : rows) {
    // The product id column may hold null; it is then listed and counted under the empty text.
    std::string productId =
        std::holds_alternative<std::string>(r[3]) ? std::get<std::string>(r[3]) : "";
    int status = static_cast<int>(Db::Int(r[4]));
    list.push_back({{"purchaseTransactionId", Db::Int(r[0])},
                    {"shopType", Db::Int(r[1])},
                    {"goodsId", Db::Int(r[2])},
                    {"productId", productId},
                    {"status", status}});
    if (status == 1) {
      ++credited;
      byProduct[productId] = byProduct.value(productId, 0) + 1;
    }
  }
  return {{"purchases", list}, {"credited", credited}, {"creditedByProduct", byProduct}};
}

// Shows the state as last saved. RefreshTimers is not applied, so hearts that have come back since
// that save are not in the number. An unknown player gives an empty object.
nlohmann::json Game::PlayerSummary(int64_t userId) {
  Db::Snapshot snapshot(db_);
  auto user = LoadUser(userId);
  if (!user) return nlohmann::json::object();
  const nlohmann::json& p = user->profile;
  return {
      {"userId", userId},
      {"coin", p.value("coin", int64_t{0})},
      {"heart", p.value("heart", 0)},
      {"playerRank", p.value("playerRank", 1)},
      {"playerExp", p.value("playerExp", 0)},
      {"singleFugoType", p.value("singleFugoType", 0)},
      {"multiFugoType", p.value("multiFugoType", 0)},
      {"onlineResults",
       db_.QueryInt("SELECT COUNT(*) FROM online_results WHERE user_id=?", {userId}).value_or(0)}};
}

std::optional<Game::User> Game::CommittedUser(int64_t userId) {
  Db::Snapshot snapshot(db_);
  return LoadUser(userId);
}

// Reads the player and both decks on one snapshot, so the deck numbers and the decks' contents
// belong to the same commit. An unknown player gets a default MatchDecks.
Game::MatchDecks Game::CommittedMatchDecks(int64_t userId) {
  Db::Snapshot snapshot(db_);
  MatchDecks decks;
  auto user = LoadUser(userId);
  if (!user) return decks;
  // A deck number that is absent or not an integer falls back to deck 1 instead of throwing.
  auto deckId = [&](const char* key) {
    const auto& v = user->profile.value(key, nlohmann::json(1));
    return v.is_number_integer() ? v.get<int>() : 1;
  };
  decks.stamps = IdDeck(userId, "stamp", deckId("stampDeckId"));
  // An empty slot is kept as the pair (0, 0) so that the others hold their positions. A filled one
  // is paired with the number the player owns, which may be 0.
  for (int id : IdDeck(userId, "cyalume", deckId("cyalumeDeckId")))
    decks.cyalumes.emplace_back(id, id == 0 ? 0 : ItemCount(userId, "cyalume", id));
  return decks;
}

// All time here goes through clock_, so SetClock moves heart recovery, countdowns and dates
// together. The caller must hold the settings lock, since SetClock may replace clock_ otherwise
// during the call.
int64_t Game::NowSec() const {
  return std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
}

std::string Game::DateText() const {
  return DateText(NowSec());
}

std::string Game::DateText(int64_t sec) const {
  // The game's servers speak Japan time.
  std::time_t t = static_cast<std::time_t>(sec + 9 * 3600);
  // The nine hours are already added, so the UTC conversion yields Japan time whatever time zone
  // the host is set to. Second 0 becomes "1970/01/01 09:00:00".
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

namespace {

// The 64-bit number the eight bytes of raw from `at` stand for, first byte highest.
uint64_t WordAt(const std::string& raw, size_t at) {
  // The caller must make sure that eight bytes follow `at`. The bytes 0 0 0 0 0 0 1 2 give 1 * 256
  // + 2 = 258. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended
  // over the higher ones.
  uint64_t v = 0;
  for (size_t b = 0; b < sizeof(uint64_t); ++b)
    v = (v << 8) | static_cast<unsigned char>(raw[at + b]);
  return v;
}

}  // namespace

uint64_t Game::Rand() {
  // A draw changes the generator: only a writer may take one.
  if (tReader == this) throw NeedsWrite{};
  // With a seed, the result depends on the order of draws, so an added or removed draw in one
  // command shifts the values of those after it.
  if (rng_) return (*rng_)();
  return WordAt(RandomBytes(sizeof(uint64_t)), 0);
}

// Picks n characters from the alphabet, which must not be empty because its length is the divisor.
// With "ABC" a word of 7 gives 7 % 3 = 1, the letter B.
std::string Game::RandomText(size_t n, const char* alphabet) {
  size_t k = std::char_traits<char>::length(alphabet);
  std::string s;
  // A seeded game must go through Rand to stay repeatable. A reader goes there too, so that Rand
  // refuses it and the command moves to the writer; the direct draw below has no such check.
  if (rng_ || tReader == this) {
    for (size_t i = 0; i < n; ++i)
      s.push_back(alphabet[Rand() % k]);
    return s;
  }
  // One draw from the system for the whole text: each draw takes a lock
  // the writer would otherwise queue on for every character.
  std::string raw = RandomBytes(n * sizeof(uint64_t));
  for (size_t i = 0; i < n; ++i)
    s.push_back(alphabet[WordAt(raw, i * sizeof(uint64_t)) % k]);
  return s;
}

// For callers outside a command. Envelope itself takes no lock, because Handle already holds it
// and a thread must not lock a shared_mutex it already owns.
json Game::ReplyEnvelope() {
  std::shared_lock settings(settingsMu_);
  return Envelope();
}

json Game::Envelope() const {
  return {{"resultType", 0},
          {"resultCode", 0},
          {"needDispButton", true},
          {"isDispAtt", false},
          {"needDispAutoDeckButton", true},
          {"currentDate", DateText()}};
}

// The keys of f.extra are written last, so they can add to the reply or replace its standard keys.
// An empty extra leaves them as they are.
json Game::Failure(const CommandFailure& f) const {
  json r = Envelope();
  r["resultType"] = 1;
  r["resultCode"] = f.resultCode;
  r["nextSceneType"] = f.nextSceneType;
  r["dialogMsg"] = f.dialogMsg;
  for (auto it = f.extra.begin(); it != f.extra.end(); ++it)
    r[it.key()] = it.value();
  return r;
}

// Expected failures are returned as a reply with resultType 1 and a code in the body. The reply of
// a failed command carries no player data, because Run hands the player over only on success.
json Game::Handle(const std::string& command, const json& request) {
  std::shared_lock settings(settingsMu_);
  auto it = Handlers().find(command);
  if (it == Handlers().end()) {
    return Failure({404, "不明なリクエストです。", 1});
  }
  if (!request.is_object()) {
    return Failure({400, "リクエストが正しくありません。", 1});
  }
  // First as a reader on a snapshot of the committed state, beside the
  // writer thread: a command that changes nothing is done there. One that
  // would write (a row, its player's state, a draw of the generator) gives up
  // before anything is kept and runs again as a writer, on the writer
  // thread, in arrival order.
  std::optional<User> user;
  // Empty after the first Run means that the reader gave up. A refusal is a full reply, so a
  // command turned down on the snapshot is not tried again.
  std::optional<json> reply;
  {
    Db::Snapshot snapshot(db_);
    reply = Run(it->second, command, request, false, &user);
  }
  // The second run starts from nothing: Run clears `user` and identifies the player again, so it
  // works on the state as it is once its turn has come, not on what the reader saw.
  if (!reply) writer_.Run([&] { reply = Run(it->second, command, request, true, &user); });
  // The player's data every reply carries, read after the command's commit
  // on a snapshot (which holds at least that commit), outside the lock.
  if (user && (!reply->contains("userData") || !reply->contains("userInfo"))) {
    Db::Snapshot snapshot(db_);
    try {
      // A handler that put its own userData or userInfo in the reply keeps it; just the absent one
      // is built.
      if (!reply->contains("userData")) (*reply)["userData"] = UserData(*user);
      if (!reply->contains("userInfo")) (*reply)["userInfo"] = UserInfo(*user);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "refserver: the player data after %s failed: %s\n", command.c_str(),
                   e.what());
      // The command is committed by now. This reply reports that the player's data could not be
      // read and takes nothing back.
      return Failure({500, "サーバーでエラーが発生しました。", 3});
    }
  }
  return *reply;
}

// One attempt at a command. As a reader it returns nullopt when the command has to be run by the
// writer; as a writer it returns a reply in each case, with the transaction committed on success
// and rolled back on failure. `user` is filled on success alone.
std::optional<json> Game::Run(Handler handler, const std::string& command, const json& request,
                              bool write, std::optional<User>* user) {
  user->reset();
  // Marks this thread as the reader of this game while it runs the command.
  struct ReaderMark {
    // The earlier mark is put back on each way out, exceptions included. A mark left behind would
    // make Rand refuse this thread's later draws.
    const Game* before = tReader;
    ReaderMark(const Game* game, bool reader) {
      if (reader) tReader = game;
    }
    ~ReaderMark() { tReader = before; }
  } mark(this, !write);
  if (write) db_.Exec("BEGIN");
  // Does nothing for a reader, which has no transaction of its own to end, so the handlers below
  // can call it in both modes.
  auto undo = [&] {
    if (write) db_.Exec("ROLLBACK");
  };
  try {
    Ctx c{command, request, std::nullopt, nullptr};
    if (IsGated(command)) Identify(c, true);
    std::optional<User> before;
    // Copied after Identify has refreshed the timers, so hearts that came back by time alone do
    // not count as a change and a plain read stays a read.
    if (!write && c.user) before = *c.user;
    json own = (this->*handler)(c);
    json reply = Envelope();
    if (c.user) {
      // The handler may have spent or gained hearts since Identify, so the timer is brought in
      // line with the new count before it is compared, saved or sent.
      RefreshTimers(*c.user);
      // The handler changed the player in memory, which a reader can't save. The reply is dropped,
      // and the writer makes the change on the current state.
      if (before && !SameState(*before, *c.user)) return std::nullopt;
      reply["userId"] = c.user->userId;
      // The button shows again once adReadyAt has passed. A profile without the key counts as 0
      // and shows it at once.
      reply["needDispButton"] = c.user->profile.value("adReadyAt", int64_t{0}) <= NowSec();
    }
    // The handler's keys go in last and win over the envelope, including needDispButton and userId
    // set just above.
    for (auto k = own.begin(); k != own.end(); ++k)
      reply[k.key()] = k.value();
    // Saved before the COMMIT, so the profile and the rows the handler wrote become visible
    // together or not at all. Coins taken from the profile can't be separated from the card they
    // paid for.
    if (c.user && write) SaveUser(*c.user);
    if (write) db_.Exec("COMMIT");
    if (c.user) *user = std::move(*c.user);
    return reply;
  } catch (const NeedsWrite&) {
    // Only a reader is refused a draw.
    return std::nullopt;
  } catch (const CommandFailure& f) {
    undo();
    return Failure(f);
  } catch (const BadRequest& b) {
    undo();
    return Failure({400, "リクエストが正しくありません。", 1, {{"errorDetail", b.what}}});
  } catch (const json::exception& e) {
    // json::exception derives from std::exception, so it has to be caught before the general case
    // or a malformed request would be answered with 500 instead of 400.
    undo();
    return Failure({400, "リクエストが正しくありません。", 1, {{"errorDetail", e.what()}}});
  } catch (const std::exception& e) {
    // A reader that would write, or failed (busy, say), leaves it to the writer.
    if (!write) return std::nullopt;
    std::fprintf(stderr, "refserver: %s failed: %s\n", command.c_str(), e.what());
    undo();
    return Failure({500, "サーバーでエラーが発生しました。", 3});
  }
}

// Compares each field that SaveUser writes; member_id and rank_point come from the profile and
// need no check of their own. A new saved field must be added here too, or a reader would take a
// change to it for no change and lose it.
bool Game::SameState(const User& a, const User& b) {
  return a.encryptUserId == b.encryptUserId && a.deviceKey == b.deviceKey && a.token == b.token &&
         a.contractVer == b.contractVer && a.privacyVer == b.privacyVer && a.profile == b.profile;
}

// ---- request readers ----

int64_t Game::ReqInt(const json& req, const char* key) {
  // The form without a fallback is for required values: a missing key is refused, and so is a
  // null, which is not an integer. Run turns the BadRequest into a reply with code 400 and the
  // text as errorDetail.
  auto it = req.find(key);
  if (it == req.end()) throw BadRequest{std::string("missing ") + key};
  // The JSON type decides, not the value: 3 is accepted, while 3.0 and "3" are refused.
  if (!it->is_number_integer()) throw BadRequest{std::string("not an integer: ") + key};
  return it->get<int64_t>();
}

int64_t Game::ReqInt(const json& req, const char* key, int64_t fallback) {
  // Only a missing or null key takes the fallback. A value of the wrong type is still refused, so
  // a client's mistake does not pass for an omission.
  auto it = req.find(key);
  if (it == req.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) throw BadRequest{std::string("not an integer: ") + key};
  return it->get<int64_t>();
}

bool Game::ReqBool(const json& req, const char* key, bool fallback) {
  auto it = req.find(key);
  if (it == req.end() || it->is_null()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  // A flag may also come as a number: 0 is false and any other integer true. Texts such as "true"
  // are refused.
  if (it->is_number_integer()) return it->get<int64_t>() != 0;
  throw BadRequest{std::string("not a flag: ") + key};
}

std::string Game::ReqString(const json& req, const char* key) {
  auto it = req.find(key);
  if (it == req.end()) throw BadRequest{std::string("missing ") + key};
  if (!it->is_string()) throw BadRequest{std::string("not a text: ") + key};
  return it->get<std::string>();
}

std::string Game::ReqString(const json& req, const char* key, std::string fallback) {
  auto it = req.find(key);
  if (it == req.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw BadRequest{std::string("not a text: ") + key};
  return it->get<std::string>();
}

void Game::RequirePlayerName(const std::string& name) {
  // The limits apply to characters, not bytes, so "大富" with its six bytes is long enough. Spaces
  // count like other characters.
  size_t len = Utf8Length(name);
  if (len < 2 || len > 10)
    throw CommandFailure{1, "名前は2文字以上10文字以内で入力してください。", 1};
}

// ---- identity ----

std::optional<Game::User> Game::LoadUser(int64_t userId) {
  auto rows = db_.Query(
      "SELECT user_id, encrypt_user_id, device_key, token, contract_ver, privacy_ver, profile "
      "FROM users WHERE user_id=?",
      {userId});
  if (rows.empty()) return std::nullopt;
  User u;
  u.userId = Db::Int(rows[0][0]);
  u.encryptUserId = Db::Text(rows[0][1]);
  u.deviceKey = Db::Text(rows[0][2]);
  u.token = Db::Text(rows[0][3]);
  u.contractVer = static_cast<int>(Db::Int(rows[0][4]));
  u.privacyVer = static_cast<int>(Db::Int(rows[0][5]));
  // With exceptions off, text that does not parse gives a discarded value, which is not an object
  // and becomes an empty profile. The value() calls elsewhere then supply their defaults, and the
  // player still loads.
  u.profile = json::parse(Db::Text(rows[0][6]), nullptr, false);
  if (!u.profile.is_object()) u.profile = json::object();
  return u;
}

std::optional<Game::User> Game::LoadUserByEncryptId(const std::string& encryptUserId) {
  auto id = db_.QueryInt("SELECT user_id FROM users WHERE encrypt_user_id=?", {encryptUserId});
  if (!id) return std::nullopt;
  return LoadUser(*id);
}

// Writes back the whole player, so the User must come from the same transaction, or changes made
// in between are overwritten. It is a plain UPDATE: a player without a row is not created.
void Game::SaveUser(const User& u) {
  // The columns must follow the profile, since the triggers sum the member ranking from them. An
  // absent or non-integer value becomes 0.
  auto whole = [&](const char* key) {
    auto it = u.profile.find(key);
    return it != u.profile.end() && it->is_number_integer() ? it->get<int64_t>() : int64_t{0};
  };
  db_.Run(
      "UPDATE users SET encrypt_user_id=?, device_key=?, token=?, contract_ver=?, privacy_ver=?, "
      "profile=?, member_id=?, rank_point=? WHERE user_id=?",
      {u.encryptUserId, u.deviceKey, u.token, int64_t{u.contractVer}, int64_t{u.privacyVer},
       u.profile.dump(), whole("memberId"), whole("rankPoint"), u.userId});
}

// Loads the player named in the request, checks device key and, if asked, token, and puts the
// player in the context. The returned reference points into `c` and lives no longer than it does.
Game::User& Game::Identify(Ctx& c, bool needToken) {
  const CommandFailure refused{301, "ログイン情報が確認できませんでした。\nタイトルに戻ります。",
                               3};
  std::string deviceKey = ReqString(c.req, "deviceKey", "");
  int64_t userId = ReqInt(c.req, "userId", 0);
  std::string token = ReqString(c.req, "token", "");
  // Keys of up to 10 bytes and tokens of up to 4 are turned away before the database is read.
  // Absent fields arrive as empty text or 0 and fail here as well.
  if (deviceKey.size() <= 10 || userId <= 0 || (needToken && token.size() <= 4)) throw refused;
  auto user = LoadUser(userId);
  if (!user || !SecureEquals(user->deviceKey, deviceKey)) {
    // The account left this device: the client wipes its local copy.
    if (db_.QueryInt("SELECT 1 FROM gone_accounts WHERE device_key=? AND user_id=?",
                     {deviceKey, userId}))
      throw CommandFailure{302, "このアカウントは無効になりました。\nタイトルに戻ります。", 3};
    // An unknown player and a wrong device key get the same answer, unless the pair is recorded as
    // gone.
    throw refused;
  }
  if (needToken && (user->token.empty() || !SecureEquals(user->token, token))) throw refused;
  // Done before the handler sees the player, so that a command spending a heart counts those
  // recovered since the last save.
  RefreshTimers(*user);
  c.Use(std::move(*user));
  return *c.user;
}

// ---- player state ----

void Game::GrantStarterItems(User& u) {
  // Meant for a new account, once. Counts are added and presents and tickets are inserted without
  // asking whether they were given before, so a second call would grant them again and reset the
  // decks.
  int64_t id = u.userId;
  GrantStarterCards(id);
  GrantStarterArchive(id);
  // All three decks of each kind start out alike. Their ids are among the stamps 1 to 6 and
  // cyalumes 501 to 505 granted below; stamp 6 is owned but starts in no deck.
  for (int d = 1; d <= 3; ++d) {
    SetIdDeck(id, "stamp", d, {1, 2, 3, 4, 5});
    SetIdDeck(id, "cyalume", d, {501, 502, 503, 504, 505});
  }
  for (int icon : {901, 902, 903})
    AddItem(id, "icon", icon, 1);
  AddItem(id, "syogo", 1, 1);
  for (int s = 1; s <= 6; ++s)
    AddItem(id, "stamp", s, 1);
  for (int c = 501; c <= 505; ++c)
    AddItem(id, "cyalume", c, 20);
  AddItem(id, "coinTicket", 1, 2);
  AddItem(id, "expTicket", 1, 2);
  // The presents wait unreceived in box 1. Their types are those of GiveReward: 20 is coins, here
  // 500, and 10 is heart items, here 2.
  AddPresent(id, 1, 20, 0, 500, "ようこそVELT36大富豪へ！", "はじめてのプレゼントです。");
  AddPresent(id, 1, 10, 0, 2, "スタートダッシュ", "ハート回復アイテムをどうぞ。");
}

// Brings heart and heartAt up to the present. Calling it twice in the same second changes nothing
// more, so Identify and Run can both do so.
void Game::RefreshTimers(User& u) {
  json& p = u.profile;
  int64_t now = NowSec();
  int heart = p.value("heart", 0);
  int64_t at = p.value("heartAt", now);
  if (heart < kMaxHeart) {
    // With 1 heart and heartAt 4000 seconds ago, 4000 / 1800 gives 2 hearts, for a count of 3.
    // heartAt moves on by 3600, not to now, so the remaining 400 seconds still count towards the
    // next heart. The lower bound of 0 keeps a clock that was set back from taking hearts away.
    int64_t gained = std::max<int64_t>(0, (now - at) / kHeartRecoverSec);
    heart = static_cast<int>(std::min<int64_t>(kMaxHeart, heart + gained));
    at += gained * kHeartRecoverSec;
  }
  // While the hearts are full the timer start moves along with the clock. Spending one then starts
  // a full 30 minutes instead of granting a heart for the time spent full.
  if (heart >= kMaxHeart) at = now;
  p["heart"] = heart;
  p["heartAt"] = at;
}

// Reads the row by position: serial, card, user, level, exp, new, boost, own rate. The SELECTs in
// Cards and CardJson must both keep this order.
json Game::CardJsonRow(const Db::Row& row) {
  int cardId = static_cast<int>(Db::Int(row[1]));
  int level = static_cast<int>(Db::Int(row[3]));
  const json* card = content_.FindCard(cardId);
  // The rate grows by 5 with each level above the first: base 120 at level 3 gives 120 + 2 * 5 =
  // 130. The base stays 100 for a card without a master row, and the last row wins if there are
  // several.
  int base = 100;
  for (const auto& m : master_.Table("mstIdolCardList"))
    if (m.value("cardId", 0) == cardId) base = m.value("baseSuicidePctg", 100);
  // A granted card may carry a rate of its own (row[7], null otherwise).
  int64_t pctg =
      std::holds_alternative<int64_t>(row[7]) ? Db::Int(row[7]) : int64_t{base} + (level - 1) * 5;
  return {{"cardSerialNo", Db::Int(row[0])},
          {"cardId", cardId},
          {"memberId", card ? card->value("member", 0) : 0},
          {"level", level},
          {"exp", Db::Int(row[4])},
          {"isNew", Db::Int(row[5]) != 0},
          {"suicidePctg", pctg},
          {"gpSuicidePctg", card ? GpSuicidePctg(*card, level) : 0},
          {"boostStatus", Db::Int(row[6])}};
}

std::vector<Db::Row> Game::Cards(int64_t userId) {
  return db_.Query(
      "SELECT serial_no, card_id, user_id, level, exp, is_new, boost_status, "
      "(SELECT pctg FROM card_pctg p WHERE p.serial_no=cards.serial_no) FROM cards "
      "WHERE user_id=? ORDER BY serial_no",
      {userId});
}

// Looks a card up by serial alone, whoever owns it, and gives JSON null when there is none.
// Callers therefore test is_object before reading its fields.
json Game::CardJson(int64_t serialNo) {
  auto rows = db_.Query(
      "SELECT serial_no, card_id, user_id, level, exp, is_new, boost_status, "
      "(SELECT pctg FROM card_pctg p WHERE p.serial_no=cards.serial_no) FROM cards "
      "WHERE serial_no=?",
      {serialNo});
  if (rows.empty()) return nullptr;
  return CardJsonRow(rows[0]);
}

// Each grant is a row of its own with its own serial, so a player can hold the same card several
// times at different levels.
int64_t Game::AddCard(int64_t userId, int cardId) {
  db_.Run(
      "INSERT INTO cards(user_id, card_id, level, exp, is_new, boost_status) "
      "VALUES(?, ?, 1, 0, 1, 0)",
      {userId, int64_t{cardId}});
  return db_.LastInsertId();
}

int Game::ItemCount(int64_t userId, const std::string& kind, int itemId) {
  return static_cast<int>(
      db_.QueryInt("SELECT cnt FROM items WHERE user_id=? AND kind=? AND item_id=?",
                   {userId, kind, int64_t{itemId}})
          .value_or(0));
}

// A negative cnt takes items away, and the result is held between 0 and 9999. Taking 5 from 3
// leaves 0 without an error, so a caller that charges a price must check ItemCount first.
void Game::AddItem(int64_t userId, const std::string& kind, int itemId, int cnt) {
  int now = ItemCount(userId, kind, itemId);
  // A row with count 0 is not the same as no row, which ItemCount can't tell apart. A used-up item
  // keeps its row, so getting it again is an update and does not mark it new.
  bool had = db_.QueryInt("SELECT 1 FROM items WHERE user_id=? AND kind=? AND item_id=?",
                          {userId, kind, int64_t{itemId}})
                 .has_value();
  int64_t next = Clamp(int64_t{now} + cnt, 0, kMaxItem);
  if (had) {
    db_.Run("UPDATE items SET cnt=? WHERE user_id=? AND kind=? AND item_id=?",
            {next, userId, kind, int64_t{itemId}});
  } else {
    db_.Run("INSERT INTO items(user_id, kind, item_id, cnt, is_new) VALUES(?, ?, ?, ?, 1)",
            {userId, kind, int64_t{itemId}, next});
  }
}

// The caller names the keys, as each list calls its id and count differently; a null cntKey leaves
// the count out. Rows whose count has dropped to 0 are still listed.
json Game::Items(int64_t userId, const std::string& kind, const char* idKey, const char* cntKey) {
  json list = json::array();
  for (const auto& r : db_.Query(
           "SELECT item_id, cnt, is_new FROM items WHERE user_id=? AND kind=? ORDER BY item_id",
           {userId, kind})) {
    json e = {{idKey, Db::Int(r[0])}};
    if (cntKey) e[cntKey] = Db::Int(r[1]);
    if (kind != "coinTicket" && kind != "expTicket") e["isNew"] = Db::Int(r[2]) != 0;
    list.push_back(e);
  }
  return list;
}

// Drops the empty slots, so an index in the result is not a slot number. Use DeckSlots where the
// position matters.
std::vector<int64_t> Game::DeckCards(int64_t userId, int deckId, int64_t* oshi) {
  std::vector<int64_t> serials;
  for (int64_t s : DeckSlots(userId, deckId, oshi))
    if (s) serials.push_back(s);
  return serials;
}

std::vector<int> Game::IdDeck(int64_t userId, const std::string& kind, int deckId) {
  auto text = db_.QueryText("SELECT data FROM decks WHERE user_id=? AND kind=? AND deck_id=?",
                            {userId, kind, int64_t{deckId}});
  // The result has five entries in each case, so callers index it without a check. A missing or
  // unreadable deck is all zeros, a longer one is cut, and [501, null, 503] becomes 501, 0, 503,
  // 0, 0.
  std::vector<int> ids(5, 0);
  if (!text) return ids;
  json d = json::parse(*text, nullptr, false);
  if (!d.is_array()) return ids;
  for (size_t i = 0; i < 5 && i < d.size(); ++i)
    ids[i] = d[i].is_number_integer() ? d[i].get<int>() : 0;
  return ids;
}

// Replaces the whole deck. It stores what it is given, without checking that the player owns the
// ids or that there are five of them.
void Game::SetIdDeck(int64_t userId, const std::string& kind, int deckId,
                     const std::vector<int>& ids) {
  db_.Run("INSERT OR REPLACE INTO decks(user_id, kind, deck_id, data) VALUES(?, ?, ?, ?)",
          {userId, kind, int64_t{deckId}, json(ids).dump()});
}

// Profile rewards change `u` in memory and last only if the caller's command saves the player,
// while cards and items are written at once. It must therefore run inside a writing command, so
// that both are kept or dropped together. An unknown type gives nothing.
void Game::GiveReward(User& u, int rewardType, int rewardId, int rewardCnt) {
  json& p = u.profile;
  auto add = [&](const char* key, int64_t max) {
    // What exceeds the cap is lost. To avoid that, ask RewardFits before granting.
    p[key] = Clamp(p.value(key, int64_t{0}) + rewardCnt, 0, max);
  };
  switch (rewardType) {
    case 10:
      add("heartItemCnt", kMaxItem);
      break;
    case 11:
      add("heart", kMaxHeartPlus);
      // Uses the higher cap of 99, so a heart reward still counts when the five recoverable hearts
      // are full.
      break;
    case 20:
      add("coin", kMaxCoin);
      break;
    case 25:
      add("kiramekiPt", kMaxCoin);
      break;
    case 30:
      for (int i = 0; i < rewardCnt; ++i)
        AddCard(u.userId, rewardId);
      break;
    case 40:
      AddItem(u.userId, "icon", rewardId, rewardCnt);
      break;
    case 50:
      AddItem(u.userId, "syogo", rewardId, rewardCnt);
      break;
    case 60:
      // A stamp is granted singly, whatever rewardCnt says.
      AddItem(u.userId, "stamp", rewardId, 1);
      break;
    case 65:
      AddItem(u.userId, "cyalume", rewardId, rewardCnt);
      break;
    case 70:
      // Reward id 0 stands for ticket 1, here and in RewardFits, which has to look at the same
      // row.
      AddItem(u.userId, "expTicket", rewardId ? rewardId : 1, rewardCnt);
      break;
    case 71:
      AddItem(u.userId, "coinTicket", rewardId ? rewardId : 1, rewardCnt);
      break;
    case 72:
      add("fugoTicket", kMaxItem);
      break;
    case 73:
      add("daifugoTicket", kMaxItem);
      break;
    case 74:
      add("gachaTicket", kMaxItem);
      break;
    case 80:
      add("diamondPieceCnt", kMaxItem);
      break;
    case 99:
      add("lotteryTicket", kMaxItem);
      break;
    case 100: {
      int member = p.value("memberId", 0);
      // Goes to the favourite member of the moment, under the member's number as text. Without a
      // favourite the reward is dropped.
      if (member) p["intimacy"][std::to_string(member)] = IntimacyExp(u, member) + rewardCnt;
      break;
    }
    case 1000:
      add("silverKey", kMaxItem);
      break;
    case 1001:
      add("goldKey", kMaxItem);
      break;
    case 2000:
      add("gpItemCnt", kMaxItem);
      break;
    default:
      break;
  }
}

// Tells whether GiveReward could grant the reward without losing part of it to a cap. Keys and
// caps must match the cases there. With 999999900 coins, 99 more fit and 100 do not.
bool Game::RewardFits(User& u, int rewardType, int rewardId, int rewardCnt) {
  const json& p = u.profile;
  auto fits = [&](int64_t now, int64_t max) { return now + rewardCnt <= max; };
  auto profile = [&](const char* key, int64_t max) { return fits(p.value(key, int64_t{0}), max); };
  auto item = [&](const char* kind, int id) {
    return fits(ItemCount(u.userId, kind, id), kMaxItem);
  };
  switch (rewardType) {
    case 10:
      return profile("heartItemCnt", kMaxItem);
    case 11:
      return profile("heart", kMaxHeartPlus);
    case 20:
      return profile("coin", kMaxCoin);
    case 25:
      return profile("kiramekiPt", kMaxCoin);
    case 40:
      return item("icon", rewardId);
    case 50:
      return item("syogo", rewardId);
    case 65:
      return item("cyalume", rewardId);
    case 70:
      return item("expTicket", rewardId ? rewardId : 1);
    case 71:
      return item("coinTicket", rewardId ? rewardId : 1);
    case 72:
      return profile("fugoTicket", kMaxItem);
    case 73:
      return profile("daifugoTicket", kMaxItem);
    case 74:
      return profile("gachaTicket", kMaxItem);
    case 80:
      return profile("diamondPieceCnt", kMaxItem);
    case 99:
      return profile("lotteryTicket", kMaxItem);
    case 1000:
      return profile("silverKey", kMaxItem);
    case 1001:
      return profile("goldKey", kMaxItem);
    case 2000:
      return profile("gpItemCnt", kMaxItem);
    default:
      // Types without a capped count here, such as cards (30), stamps (60) and intimacy (100),
      // fit, and so does an unknown type.
      return true;
  }
}

// Stores the reward without granting it; the player's counters do not change until it is received.
// UserInfo counts boxes 1 and 2 for separate badges.
void Game::AddPresent(int64_t userId, int boxType, int rewardType, int rewardId, int rewardCnt,
                      const std::string& title, const std::string& body) {
  db_.Run(
      "INSERT INTO presents(user_id, box_type, reward_type, reward_id, reward_cnt, title, body, "
      "received) VALUES(?, ?, ?, ?, ?, ?, ?, 0)",
      {userId, int64_t{boxType}, int64_t{rewardType}, int64_t{rewardId}, int64_t{rewardCnt}, title,
       body});
}

json Game::Presents(int64_t userId, int boxType) {
  json list = json::array();
  for (const auto& r : db_.Query(
           "SELECT present_seq, reward_type, reward_id, reward_cnt, title, body FROM presents "
           "WHERE user_id=? AND box_type=? AND received=0 ORDER BY present_seq",
           {userId, int64_t{boxType}})) {
    list.push_back({{"presentSeq", Db::Int(r[0])},
                    {"rewardType", Db::Int(r[1])},
                    {"rewardId", Db::Int(r[2])},
                    {"rewardCnt", Db::Int(r[3])},
                    {"title", Db::Text(r[4])},
                    {"body", Db::Text(r[5])}});
  }
  return list;
}

int Game::IntimacyExp(const User& u, int memberId) {
  const json& m = u.profile.value("intimacy", json::object());
  auto it = m.find(std::to_string(memberId));
  return it != m.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Each row's exp is the cost of leaving its level, and the costs add up, so the rows must be in
// ascending order. With 100 for level 1 and 200 for level 2, an exp of 250 passes the first sum
// (100) but not the second (300) and gives level 2. The result never exceeds 10.
int Game::IntimacyLevel(int exp) const {
  int level = 1;
  int need = 0;
  for (const auto& l : content_.List("intimacyLevels")) {
    need += l.value("exp", 100);
    if (exp >= need) level = std::min(l.value("level", 1) + 1, 10);
  }
  return level;
}

json Game::Intimacy(const User& u, int memberId) {
  int exp = IntimacyExp(u, memberId);
  int level = IntimacyLevel(exp);
  // Sums the cost of the levels already passed, so that exp is the progress within the current
  // one. In the same example 250 - 100 = 150, shown against a maxExp of 2 * 100 = 200.
  int before = 0;
  for (const auto& l : content_.List("intimacyLevels")) {
    if (l.value("level", 0) >= level) break;
    before += l.value("exp", 100);
  }
  return {{"level", level}, {"exp", exp - before}, {"maxExp", level * 100}};
}

namespace {

// The subscriber's heart-recovery timer: seconds until the hearts are full
// (the next heart, then 30 minutes for each one after it) while fewer than
// five are held; 0 without a subscription or with full hearts. The client
// counts one heart back per 30 minutes still to run, so the count it derives
// is the count held.
int64_t HeartsFullInSec(int64_t subscription, int heart, int64_t nextHeart) {
  if (subscription <= 0 || heart >= kMaxHeart) return 0;
  // With 2 hearts and the next due in 600 seconds this is 600 + 2 * 1800 = 4200: the third heart
  // at 600, the fourth at 2400, the fifth at 4200. The minimum of 1 covers a heart that falls due
  // in this very second.
  return std::max<int64_t>(1, nextHeart) +
         int64_t{kMaxHeart - 1 - std::max(0, heart)} * kHeartRecoverSec;
}

}  // namespace

// Expects a player whose timers Run has just refreshed, and only reads it. Absent profile keys get
// their defaults here, so an account with a nearly empty profile still yields a complete object.
json Game::UserData(User& u) {
  json& p = u.profile;
  int64_t now = NowSec();
  // The profile stores the second at which something ends; the client gets the seconds left, and 0
  // once it has passed or was never set.
  auto remain = [&](const char* key) {
    return std::max<int64_t>(0, p.value(key, int64_t{0}) - now);
  };
  int heart = p.value("heart", 0);
  // Counts down from 1800 to the next heart and is 0 when hearts are full. The clock may have
  // moved on since Run refreshed the timers, so the value can reach 0 with hearts still missing.
  int64_t heartRemain = heart < kMaxHeart ? kHeartRecoverSec - (now - p.value("heartAt", now)) : 0;
  int member = p.value("memberId", 0);
  int deckId = p.value("cardDeckId", 1);
  int64_t oshiSerial = 0;
  // Called for the deck's chosen card, which comes back through the pointer; the list of serials
  // is not needed. A serial of 0 means none is chosen and is sent as null.
  DeckCards(u.userId, deckId, &oshiSerial);
  json oshiCard = oshiSerial ? CardJson(oshiSerial) : json(nullptr);
  int64_t homeSerial = p.value("homeLockSerial", int64_t{0});
  json homeCard = homeSerial ? CardJson(homeSerial) : json(nullptr);
  int homeMember = homeCard.is_object() ? homeCard.value("memberId", 0) : 0;
  int64_t subscription = remain("subscriptionUntil");
  json message = member ? IdolMessageOf(member) : json(nullptr);
  // maxTotalPurchase follows ageType: 5000 for 3, 10000 for 2, and 0 otherwise.
  return {
      {"playerName", p.value("playerName", "")},
      {"mailAddress", p.value("mailAddress", "")},
      {"password", p.value("password", "")},
      {"playerRank", p.value("playerRank", 1)},
      {"playerExp", p.value("playerExp", 0)},
      {"maxPlayerExp", p.value("playerRank", 1) * 100},
      {"heart", heart},
      {"heartItemCnt", p.value("heartItemCnt", 0)},
      {"coin", p.value("coin", 0)},
      {"paidCoin", p.value("paidCoin", 0)},
      {"kiramekiPt", p.value("kiramekiPt", 0)},
      {"diamondPieceCnt", p.value("diamondPieceCnt", 0)},
      {"fugoTicket", p.value("fugoTicket", 0)},
      {"daifugoTicket", p.value("daifugoTicket", 0)},
      {"iconId", p.value("iconId", 901)},
      {"syogoId", p.value("syogoId", 1)},
      {"syogoCnt", 1},
      {"memberId", member},
      {"multiFugoType", p.value("multiFugoType", 0)},
      {"singleFugoType", p.value("singleFugoType", 0)},
      {"maxFriendCnt", MaxFriendCnt(u)},
      {"userType", p.value("userType", 1)},
      {"ageType", p.value("ageType", 0)},
      {"totalPurchase", p.value("totalPurchase", 0)},
      {"maxTotalPurchase",
       p.value("ageType", 0) == 3 ? 5000 : (p.value("ageType", 0) == 2 ? 10000 : 0)},
      // The favourite member's place in the member ranking, as it stood at
      // the player's last login, member choice or match.
      {"eventPushMemRanking", p.value("memberRankingPlace", 0)},
      {"needLogin", false},
      {"needDispNotice", StartupNotice(p) && p.value("lastNoticeId", 0) < LatestNoticeId()},
      {"needDispPictureMatching", p.value("evPicture", false)},
      {"needDispMinChalle", p.value("needDispMinChalle", false)},
      {"needDispLottery", p.value("needDispLottery", false)},
      {"needDispLockbox", LockBoxButton(p)},
      {"needDispGp", p.value("needDispGp", false)},
      {"needDispHighLow", p.value("evHighLow", false)},
      {"needDispIdol17thGen", p.value("needDispIdol17thGen", false)},
      {"canRegisterAccount", p.value("mailAddress", "").empty()},
      {"canRegisterLineAccount", p.value("lineToken", "").empty()},
      {"canRegisterAppleAccount", p.value("appleId", "").empty()},
      {"siwaUserId", p.value("appleId", "")},
      {"lastNoticeId", p.value("lastNoticeId", 0)},
      {"isEndTutorialGacha", p.value("isEndTutorialGacha", false)},
      {"remainSecH", remain("friendAdReadyAt")},
      {"remainSecW", remain("adReadyAt")},
      {"remainSecR", heartRemain},
      {"remainSecB1", 0},
      {"remainSecB2", 0},
      {"remainSecGT", 0},
      {"remainSecGpItem", remain("gpItemUntil")},
      {"remainSecGTItem", remain("gbtUntil")},
      {"remainSecRSS1", subscription},
      {"remainSecRSS2", HeartsFullInSec(subscription, heart, heartRemain)},
      {"cardDeckId", deckId},
      {"gpCardDeckId", p.value("gpCardDeckId", 1)},
      {"stampDeckId", p.value("stampDeckId", 1)},
      {"cyalumeDeckId", p.value("cyalumeDeckId", 1)},
      {"maxPresentBoxCnt", 100},
      {"oshiIdolCard", oshiCard},
      {"adType", 1},
      {"isBonusTime", false},
      {"intimacy", member ? Intimacy(u, member) : json(nullptr)},
      {"oshiIdolMessage", message},
      {"oshiIdolCardHome", homeCard},
      {"intimacyHome", homeMember ? Intimacy(u, homeMember) : json(nullptr)},
      {"isCanReviewIdolMsg",
       message.is_object() && CanReviewIdolMessage(u.userId, message.value("messageId", 0))},
      {"mstBannerList", HomeBanners(p.value("stampBanner", 0) != 0)},
  };
}

// A banner with its labelled picture (assets/banner/banner_<id>.png).
json Game::Banner(int id, int type, const std::string& webUrl, const std::string& title,
                  const std::string& body) const {
  // The id alone picks the picture, so banner 3 shows banner_3.png and two banners with different
  // pictures need different ids. The path is appended directly, so AssetBase has to end in a
  // slash.
  return json{{"bannerId", id},
              {"bannerType", type},
              {"bannerUrl", op_.AssetBase() + "banner/banner_" + std::to_string(id) + ".png"},
              {"webUrl", webUrl},
              {"title", title},
              {"body", body},
              {"imageUrl", ""},
              {"dispDt", "開催中"}};
}

// The home carousel: the notices, the event notices and the gacha tab; with
// `stampBanner` (the admin profile key) also the stamp deck editor.
json Game::HomeBanners(bool stampBanner) const {
  json banners = json::array(
      {Banner(1, 1, "", "VELT36大富豪へようこそ", "毎日ログインしてごほうびをもらおう！"),
       Banner(2, 2, "", "イベント開催中", ""), Banner(3, 4, "", "ガチャ新カード登場", "")});
  if (stampBanner) banners.push_back(Banner(7, 10, "", "スタンプを設定しよう", ""));
  return banners;
}

// The mode selection's carousel: the shop tab, the missions and the
// community page in the browser.
json Game::ModeSelectBanners() const {
  return json::array({Banner(4, 3, "", "ショップでお得なセット", ""),
                      Banner(5, 7, "", "ミッションに挑戦しよう", ""),
                      Banner(6, 6, op_.SnsPage(), "フレンドを招待しよう", "")});
}

// Collects the player's lists from the tables and the profile. Handle calls it after each
// successful command that has a player and no userInfo of its own, so work added here is paid for
// by nearly all replies.
json Game::UserInfo(User& u) {
  int64_t id = u.userId;
  json& p = u.profile;
  json info = json::object();
  info["userIconList"] = Items(id, "icon", "iconId", "iconCnt");

  int day = p.value("loginDays", 1);
  // Turns the running day count into a place in the seven-day cycle: day 7 gives 7, day 8 gives 1,
  // day 9 gives 2. Below, days before that place get loginType 1, the day itself 2 and later days
  // 0.
  int cycle = (day - 1) % 7 + 1;
  // Each entry is reward type, id and count in GiveReward's terms. The fourth day, {65, 506, 5},
  // is five of cyalume 506.
  static const int bonus[7][3] = {{20, 0, 300}, {10, 0, 1}, {20, 0, 500}, {65, 506, 5},
                                  {20, 0, 800}, {10, 0, 2}, {74, 0, 1}};
  json loginBonus = json::array();
  for (int d = 1; d <= 7; ++d) {
    loginBonus.push_back({{"loginCnt", d},
                          {"loginType", d < cycle ? 1 : (d == cycle ? 2 : 0)},
                          {"rewardType", bonus[d - 1][0]},
                          {"rewardId", bonus[d - 1][1]},
                          {"rewardCnt", bonus[d - 1][2]},
                          {"description", std::to_string(d) + "日目のボーナス"}});
  }
  info["userLoginBonusList"] = loginBonus;
  LoginBonusLists(info);
  info["userCoinUpTicketList"] = Items(id, "coinTicket", "coinUpTicketId", "ticketCnt");

  json hold = json::array();
  // DISTINCT, because a player may hold several copies of a card and this list names each card
  // once.
  for (const auto& r :
       db_.Query("SELECT DISTINCT card_id FROM cards WHERE user_id=? ORDER BY card_id", {id}))
    hold.push_back({{"cardId", Db::Int(r[0])}});
  info["holdCardList"] = hold;

  json syogo = json::array();
  for (const auto& r : db_.Query("SELECT item_id, cnt, is_new FROM items WHERE user_id=? AND "
                                 "kind='syogo' ORDER BY item_id",
                                 {id}))
    syogo.push_back(
        {{"syogoId", Db::Int(r[0])}, {"achieveCnt", Db::Int(r[1])}, {"isNew", Db::Int(r[2]) != 0}});
  info["userSyogoList"] = syogo;

  // Looked up in place: every reply builds this, and copying the player's
  // records and mission states for each row cost more than the rows.
  static const json kNoObject = json::object();
  // Returns a reference into the object passed in, or to the static empty one, so the argument
  // must outlive the result. Passing a temporary, such as what value() returns, would leave it
  // dangling.
  auto member = [](const json& object, const std::string& key) -> const json& {
    if (!object.is_object()) return kNoObject;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : kNoObject;
  };
  json records = json::array();
  const json& allRecords = member(p, "records");
  // All three record types are sent even if never played; their numbers then come out as zeros.
  for (int type = 1; type <= 3; ++type) {
    const json& r = member(allRecords, std::to_string(type));
    int plays = r.value("playCnt", 0);
    auto pct = [&](const char* k) {
      // Avoids dividing by zero before the first game. With 3 first places in 8 games the result
      // is the text "37.5".
      if (plays == 0) return std::string("0.0");
      double v = 100.0 * r.value(k, 0) / plays;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", v);
      return std::string(buf);
    };
    char ave[32];
    // A rankSum of 20 over 8 games gives "2.50", and no games give "0.00".
    std::snprintf(ave, sizeof ave, "%.2f", plays ? double(r.value("rankSum", 0)) / plays : 0.0);
    json rec = {{"recordType", type},         {"playCnt", plays},       {"ave1st", pct("rank1")},
                {"ave2nd", pct("rank2")},     {"ave3rd", pct("rank3")}, {"ave4th", pct("rank4")},
                {"aveRank", std::string(ave)}};
    for (const char* k : {"useHeartCnt", "narisumashiFugoCnt", "narisumashiDaifugoCnt",
                          "suitShibariCnt", "numberShibariCnt", "gekiShibariCnt", "kaidanCnt",
                          "hachigiriCnt", "kakumeiCnt", "kakumeiGaeshiCnt", "hansokuAgariCnt",
                          "spade3Cnt", "gekokujyoCnt", "maxStraightRank1Cnt"})
      rec[k] = r.value(k, 0);
    auto past = r.find("past");
    const bool hasPast = past != r.end() && past->is_array();
    // The ten keys pastPlayRank1 to pastPlayRank10 are all written; games not yet played are 0.
    for (int i = 0; i < 10; ++i)
      rec["pastPlayRank" + std::to_string(i + 1)] = hasPast && i < static_cast<int>(past->size())
                                                        ? (*past)[static_cast<size_t>(i)].get<int>()
                                                        : 0;
    records.push_back(rec);
  }
  info["userGameRecordList"] = records;

  int presents = static_cast<int>(
      db_.QueryInt("SELECT COUNT(*) FROM presents WHERE user_id=? AND received=0 AND box_type=1",
                   {id})
          .value_or(0));
  int friendPresents = static_cast<int>(
      db_.QueryInt("SELECT COUNT(*) FROM presents WHERE user_id=? AND received=0 AND box_type=2",
                   {id})
          .value_or(0));
  int pending = static_cast<int>(
      db_.QueryInt("SELECT COUNT(*) FROM friends WHERE user_id=? AND state=2", {id}).value_or(0));
  int newFriends = static_cast<int>(
      db_.QueryInt("SELECT COUNT(*) FROM friends WHERE user_id=? AND state=1 AND is_new=1", {id})
          .value_or(0));
  int missionsReady = 0;
  const json& missionState = member(p, "missions");
  for (const json* row : MissionRows()) {
    const json& m = *row;
    const json& s = member(missionState, std::to_string(m.value("id", 0)));
    // Status 1 is the state the mission badge counts. The states are kept in the profile under the
    // mission's id as text, and a mission without an entry counts as 0.
    if (s.value("status", 0) == 1) ++missionsReady;
  }
  info["userIconBudgeList"] = json::array({{{"budgeType", 1}, {"dispCnt", presents}},
                                           {{"budgeType", 2}, {"dispCnt", 0}},
                                           {{"budgeType", 3}, {"dispCnt", 0}},
                                           {{"budgeType", 4}, {"dispCnt", missionsReady}},
                                           {{"budgeType", 5}, {"dispCnt", newFriends}},
                                           {{"budgeType", 6}, {"dispCnt", pending}},
                                           {{"budgeType", 7}, {"dispCnt", friendPresents}}});
  info["userCardExpUpTicketList"] = Items(id, "expTicket", "cardExpUpTicketId", "ticketCnt");
  info["userStampList"] = Items(id, "stamp", "stampId", nullptr);

  json stampDecks = json::array();
  json cyalumeDecks = json::array();
  // Three decks of each kind are sent whether stored or not, since IdDeck returns five zeros for a
  // missing one.
  for (int d = 1; d <= 3; ++d) {
    json sd = {{"deckId", d}};
    auto ids = IdDeck(id, "stamp", d);
    for (int i = 0; i < 5; ++i)
      sd["stampId" + std::to_string(i + 1)] = ids[static_cast<size_t>(i)];
    stampDecks.push_back(sd);
    json cd = {{"cyalumeDeckId", d}};
    auto cids = IdDeck(id, "cyalume", d);
    for (int i = 0; i < 5; ++i)
      cd["cyalumeId" + std::to_string(i + 1)] = cids[static_cast<size_t>(i)];
    cyalumeDecks.push_back(cd);
  }
  info["userStampDeckList"] = stampDecks;

  json weekly = json::array();
  json normal = json::array();
  // Numbers the seven-day blocks since 1970, with the same nine hours added as in DateText, so the
  // number changes at midnight in Japan. WeeklySeq combines it with the mission's id.
  int week = static_cast<int>((NowSec() + 9 * 3600) / (7 * 86400));
  for (const json* row : MissionRows()) {
    const json& m = *row;
    int mid = m.value("id", 0);
    const json& s = member(missionState, std::to_string(mid));
    auto params = m.find("params");
    // A mission without params has a target of 1, so doing it once completes it.
    int target =
        params == m.end() || !params->is_array() || params->empty() ? 1 : (*params)[0].get<int>();
    // Progress may run past the target; it is shown as at most the target, so 7 of 5 reads 5 of 5.
    int progress = std::min(s.value("progress", 0), target);
    if (m.value("type", 1) == 2) {
      weekly.push_back({{"missionSeq", WeeklySeq(week, mid)},
                        {"missionId", mid},
                        {"targetDate", week},
                        {"progressValue", progress},
                        {"targetValue", target},
                        {"status", s.value("status", 0)},
                        {"receiveLimitMsg", "今週末まで"}});
    } else {
      normal.push_back({{"missionId", mid},
                        {"progressValue", progress},
                        {"targetValue", target},
                        {"status", s.value("status", 0)}});
    }
  }
  info["userMissionWeeklyList"] = weekly;
  info["userMissionNormalList"] = normal;
  info["userMissionEventList"] = json::array();

  // The decks' cards from one read of the player's cards (every reply carries
  // them); a serial the player does not hold is looked up on its own.
  // Each card is written out once, when a deck first shows it.
  std::map<int64_t, Db::Row> heldRows;
  for (auto& row : Cards(id)) {
    // The serial is read before the move, which empties the row. Both in one call would leave the
    // order to the compiler.
    int64_t serial = Db::Int(row[0]);
    heldRows.emplace(serial, std::move(row));
  }
  std::map<int64_t, json> held;
  auto card = [&](int64_t serial) -> const json& {
    auto done = held.find(serial);
    if (done != held.end()) return done->second;
    auto row = heldRows.find(serial);
    // A serial without a card is stored as null and so looked up just once. Later inserts don't
    // move a std::map's elements, which is why the returned references, and oshiCard below, stay
    // valid while more cards are added.
    return held.emplace(serial, row != heldRows.end() ? CardJsonRow(row->second) : CardJson(serial))
        .first->second;
  };
  json decks = json::array();
  for (int d : CardDeckIds()) {
    int64_t oshi = 0;
    // DeckSlots and not DeckCards, because the client needs the positions: a 0 becomes an
    // empty-slot entry instead of closing the gap.
    auto serials = DeckSlots(id, d, &oshi);
    json cards = json::array();
    for (int64_t s : serials)
      cards.push_back(s ? card(s) : EmptySlotJson());
    // Points at the entry kept in `held`. The card may be null there, so its type is checked
    // before memberId is read.
    const json* oshiCard = oshi ? &card(oshi) : nullptr;
    json deck = {
        {"cardDeckId", d},
        {"deckType", d > 100 ? 2 : 1},
        {"oshiCardSerialNo", oshi},
        {"memberId", oshiCard && oshiCard->is_object() ? oshiCard->value("memberId", 0) : 0}};
    deck["userIdolCardList"] = std::move(cards);
    decks.push_back(std::move(deck));
  }
  info["userIdolCardDeckList"] = decks;
  // The numbers are the states of the friends table: 1 friends, 2 requests received, 3 requests
  // sent.
  info["userFriendList"] = FriendList(u, 1);
  info["friendPendingList"] = FriendList(u, 2);
  info["friendApplicationList"] = FriendList(u, 3);
  // Offers the five newest accounts, by highest id, other than the player and those with a
  // relation in any state. A pending request therefore also keeps someone off the list.
  json recommended = json::array();
  for (const auto& r :
       db_.Query("SELECT user_id FROM users WHERE user_id<>? AND user_id NOT IN "
                 "(SELECT other_id FROM friends WHERE user_id=?) ORDER BY user_id DESC LIMIT 5",
                 {id, id})) {
    auto other = LoadUser(Db::Int(r[0]));
    if (other) recommended.push_back(FriendCard(*other));
  }
  info["recommendedFriendList"] = recommended;
  info["userCyalumeList"] = Items(id, "cyalume", "cyalumeId", "cyalumeCnt");
  info["userCyalumeDeckList"] = cyalumeDecks;
  return info;
}

}  // namespace refserver
