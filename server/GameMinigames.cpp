// The minigames of the timed events: High & Low, lock boxes, picture
// matching. The client
// trusts these rules: stakes, draws, streaks, winnings, keys and box
// contents are decided here.
#include <algorithm>
#include <map>
#include <vector>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Upper limit for chip credits in High & Low, and also the ceiling for silver and gold keys, so
// one constant bounds several counters.
constexpr int64_t kMaxChips = 999'999'999;
// The chips of a player who has not played High & Low yet.
constexpr int64_t kStartChips = 10;

// Assumes lo <= hi. With lo 0 and hi kMaxChips, a credit that would pass the ceiling is cut to it
// and the excess is lost.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return std::min(std::max(v, lo), hi);
}

// Returns a reference, so the fallback must be static to outlive the call. A missing or non-object
// "highLow" section reads as an empty table, and callers then take their own defaults.
const json& HighLowTable(const Content& content) {
  static const json empty = json::object();
  auto it = content.Root().find("highLow");
  return it != content.Root().end() && it->is_object() ? *it : empty;
}

// Rank of a card id (suit x 100 + number, numbers 1..13 standing for 3 .. 2):
// A 1, 2 2, 3 3, ... K 13.
int RankOf(int cardId) {
  // Number 1 gives (1 + 1) % 13 + 1 = 3 and number 11 gives 13, the king. Number 12 wraps to 1,
  // the ace, and 13 gives 2. The suit drops out through % 100.
  return (cardId % 100 + 1) % 13 + 1;
}

// Zero fails this test, which lets selectHighLow use 0 to mean that no card has been chosen yet.
bool IsCardId(int cardId) {
  return cardId / 100 >= 1 && cardId / 100 <= 4 && cardId % 100 >= 1 && cardId % 100 <= 13;
}

// Accepts 1, 10, 100 and so on; 500 is divided down to 5 and refused.
bool IsPowerOfTen(int64_t n) {
  // This test also keeps the loop finite: 0 % 10 is 0 and 0 / 10 stays 0, so a zero stake would
  // never leave it.
  if (n < 1) return false;
  while (n % 10 == 0)
    n /= 10;
  return n == 1;
}

// Same pattern as HighLowTable: a missing section becomes a static empty object, so lookups on it
// fall to the defaults given at each call.
const json& LockBoxTable(const Content& content) {
  static const json empty = json::object();
  auto it = content.Root().find("lockBox");
  return it != content.Root().end() && it->is_object() ? *it : empty;
}

// Gives the profile field that holds the count. Every value other than 1 maps to gold, so
// openLockbox checks the key type before it calls this.
const char* KeyName(int keyType) {
  return keyType == 1 ? "silverKey" : "goldKey";
}

}  // namespace

// Reads the profile as it stands, so callers update chips, streak and pot first and build this
// answer last. Fields not yet stored show the starting values.
json Game::HighLowInfo(const json& p) {
  return {{"openDt", "開催中"},
          {"noticeId", 10},
          {"chipCnt", p.value("chipCnt", kStartChips)},
          {"consecutiveWinCnt", p.value("hlStreak", 0)},
          {"payBackCnt", p.value("hlPot", int64_t{0})}};
}

// Pays chips by finishing place, where place 1 reads entry 0 of "chipsByPlace". Places beyond the
// list, or below 1, earn nothing, and neither does a player whose event switch is off.
void Game::CreditHighLowChips(User& u, int place) {
  json& p = u.profile;
  if (!p.value("evHighLow", false)) return;
  const json& chips = HighLowTable(content_).value("chipsByPlace", json::array());
  if (place < 1 || place > static_cast<int>(chips.size())) return;
  p["chipCnt"] =
      Clamp(p.value("chipCnt", kStartChips) + chips[static_cast<size_t>(place - 1)].get<int64_t>(),
            0, kMaxChips);
}

// Plays one draw. The profile carries the streak between calls: hlStake is the original stake,
// hlStreak the wins so far and hlPot what payBackHighLow would credit. All checks on the request
// come before the first write to the profile.
json Game::selectHighLow(Ctx& c) {
  int64_t bet = ReqInt(c.req, "betCnt");
  int select = static_cast<int>(ReqInt(c.req, "selectType"));
  if (select != 1 && select != 2) throw BadRequest{"selectType"};
  json& p = c.user->profile;
  const json& table = HighLowTable(content_);
  const json rates = table.value("rates", json::array());
  // Each win reads the rate at index wins - 1, so the cap can't exceed the number of rates. With a
  // "maxWins" of 10 but only 3 rates, the streak ends at 3.
  const int maxWins = std::min<int>(table.value("maxWins", 10), static_cast<int>(rates.size()));
  int64_t chips = p.value("chipCnt", kStartChips);
  int wins = p.value("hlStreak", 0);
  // A streak goes on with no stake; a new one takes a power of ten the chips cover.
  if (wins > 0) {
    if (bet != 0) throw CommandFailure{1, "連勝中はチップを賭けられません。", 1};
  } else {
    if (!IsPowerOfTen(bet)) throw CommandFailure{1, "賭けられるチップではありません。", 1};
    if (bet > chips) throw CommandFailure{1, "チップが足りません。", 1};
    // The stake leaves the chips before the draw, so a loss needs no further deduction and a win
    // pays the whole pot, not just the gain.
    chips -= bet;
    p["chipCnt"] = chips;
    // Kept for the whole streak, because later draws send a bet of 0 and still need the original
    // stake to work out the pot.
    p["hlStake"] = bet;
  }
  // The next card: a queued draw first, else the generator.
  int card = 0;
  // Indexing creates a null entry when no queue exists, hence the is_array test before it is read.
  json& queue = p["hlDraws"];
  if (queue.is_array() && !queue.empty()) {
    card = queue[0].get<int>();
    queue.erase(queue.begin());
  }
  // Covers both an empty queue and a queued value that is no card id; either way the generator
  // decides.
  if (!IsCardId(card)) {
    uint64_t n = Rand() % 52;
    // Splits 0..51 into suit and number: 0 gives 101, 13 gives 201 and 51 gives 413, so each card
    // id has exactly one n.
    card = static_cast<int>(n / 13 + 1) * 100 + static_cast<int>(n % 13) + 1;
  }
  int rank = RankOf(card);
  // Select 1 bets on high, 8 to 13, and 2 on low, 1 to 6. Rank 7 loses for both, which leaves six
  // winning ranks on either side.
  bool win = select == 1 ? rank >= 8 : rank <= 6;
  int64_t stake = p.value("hlStake", int64_t{0});
  if (win && maxWins > 0) {
    ++wins;
    // The pot is worked out afresh from the stake at each win, not compounded from the last pot.
    // The rate is a percentage: a stake of 10 at rate 250 gives 10 * 250 / 100 = 25. Division
    // drops any fraction.
    int64_t pot = stake * rates[static_cast<size_t>(wins - 1)].get<int64_t>() / 100;
    if (wins >= maxWins) {
      // The cap ends the streak with its winnings credited.
      p["chipCnt"] = Clamp(chips + pot, 0, kMaxChips);
      // Clearing streak and pot here keeps payBackHighLow from crediting the same winnings again,
      // and makes the next draw ask for a new stake.
      wins = 0;
      pot = 0;
    }
    p["hlStreak"] = wins;
    p["hlPot"] = pot;
  } else {
    // Also reached on a winning card when the cap is 0, that is, when no rates are configured; the
    // answer must then report a loss.
    win = false;
    p["hlStreak"] = 0;
    p["hlPot"] = 0;
  }
  return {{"isSuccess", win}, {"resultCardId", card}, {"highLowInfo", HighLowInfo(p)}};
}

// Ends the streak by choice and moves the pot into the chips. Clearing the streak as well means
// the next selectHighLow must place a new stake.
json Game::payBackHighLow(Ctx& c) {
  json& p = c.user->profile;
  int64_t pot = p.value("hlPot", int64_t{0});
  // Nothing at stake pays nothing: the winnings are credited once.
  if (pot > 0) p["chipCnt"] = Clamp(p.value("chipCnt", kStartChips) + pot, 0, kMaxChips);
  p["hlPot"] = 0;
  p["hlStreak"] = 0;
  return {{"highLowInfo", HighLowInfo(p)}};
}

// /admin/event "highLow": switches the event on (or off with "on": false),
// sets "chipCnt" if given and queues the card ids of "draws" as the next
// cards drawn.
json Game::AdminHighLow(User& u, const json& body) {
  json& p = u.profile;
  p["evHighLow"] = body.value("on", true);
  if (body.contains("chipCnt")) {
    if (!body["chipCnt"].is_number_integer() || body["chipCnt"].get<int64_t>() < 0)
      throw BadRequest{"chipCnt must be a whole number of 0 or more"};
    p["chipCnt"] = body["chipCnt"].get<int64_t>();
  }
  if (body.contains("draws")) {
    if (!body["draws"].is_array()) throw BadRequest{"draws must be a list of card ids"};
    // New draws go behind those still queued. Each is checked as a card id, so selectHighLow takes
    // them in the order given.
    json& queue = p["hlDraws"];
    if (!queue.is_array()) queue = json::array();
    for (const auto& d : body["draws"]) {
      if (!d.is_number_integer() || !IsCardId(d.get<int>()))
        throw BadRequest{"draws must be card ids (suit x 100 + 1..13)"};
      queue.push_back(d.get<int>());
    }
  }
  return {{"highLowInfo", HighLowInfo(p)}};
}

// --- Lock boxes

namespace {

// The box held, as {type, remaining seconds}; an expired box is none.
std::pair<int, int64_t> BoxOf(const json& p, int64_t now) {
  // The box is stored with an absolute end time and expiry is judged on reading, so no timer has
  // to remove it. At the very second of "until" the remaining time is 0 and the box counts as
  // gone.
  auto it = p.find("lbBox");
  if (it == p.end() || !it->is_object()) return {0, 0};
  int type = it->value("type", 0);
  int64_t left = it->value("until", int64_t{0}) - now;
  if ((type != 1 && type != 2) || left <= 0) return {0, 0};
  return {type, left};
}

}  // namespace

json Game::LockBoxInfo(const json& p) {
  auto [type, left] = BoxOf(p, NowSec());
  return {{"remainOpenSec", left},
          {"openDt", "開催中"},
          {"lockboxType", type},
          {"noticeId", 8},
          {"getHoldEntryTicket", p.value("lbTickets", 0)},
          {"openBoxCnt", p.value("openBoxCnt", 0)},
          {"canExchangeKey", true},
          {"presentCampainUrl", "https://127.0.0.1/campaign/lockbox"},
          {"keyList", json::array({{{"keyType", 1}, {"cnt", p.value("silverKey", 0)}},
                                   {{"keyType", 2}, {"cnt", p.value("goldKey", 0)}}})},
          {"tryUseKeyCntList", LockBoxTable(content_).value("tryUseKeyCntList", json::array())}};
}

// 0 means the event is off for this player, 1 that it is on with no live box, and 2 that a box is
// waiting to be opened.
int Game::LockBoxButton(const json& p) {
  if (!p.value("evLockBox", false)) return 0;
  return BoxOf(p, NowSec()).first != 0 ? 2 : 1;
}

// Adds the keys and box won to the result of a finished game. With the event off, the result is
// left without these fields; with it on, both are set even when nothing was won.
void Game::CreditLockBox(User& u, int place, json& result) {
  json& p = u.profile;
  if (!p.value("evLockBox", false)) return;
  const json& table = LockBoxTable(content_);
  const json keys = table.value("keysByPlace", json::array());
  json list = json::array();
  if (place >= 1 && place <= static_cast<int>(keys.size())) {
    int cnt = keys[static_cast<size_t>(place - 1)].get<int>();
    p["silverKey"] = Clamp(p.value("silverKey", int64_t{0}) + cnt, 0, kMaxChips);
    list.push_back({{"keyType", 1}, {"cnt", cnt}});
  }
  int box = 0;
  // Only first place brings a box, and only when no live one is held, so a win never replaces a
  // box or restarts its time. An expired box counts as none and is overwritten.
  if (place == 1 && BoxOf(p, NowSec()).first == 0) {
    box = 1;
    p["lbBox"] = {{"type", box}, {"until", NowSec() + table.value("boxSeconds", int64_t{3600})}};
  }
  result["getLockboxType"] = box;
  result["getLockboxkeyList"] = list;
}

// Spends keys for a chance to open the held box. A failed try costs the keys but leaves the box,
// so the player may try again until it expires.
json Game::openLockbox(Ctx& c) {
  int keyType = static_cast<int>(ReqInt(c.req, "keyType"));
  int64_t keyCnt = ReqInt(c.req, "keyCnt");
  json& p = c.user->profile;
  int box = BoxOf(p, NowSec()).first;
  if (box == 0) throw CommandFailure{1, "ボックスを所持していません。", 1};
  if (keyType != 1 && keyType != 2) throw CommandFailure{1, "使えないカギです。", 1};
  // Only the counts listed for this box and key kind may be tried.
  const json& table = LockBoxTable(content_);
  // The count must match an entry for this box type and this kind of key, so a count listed for
  // silver does not pass for gold.
  bool listed = false;
  for (const auto& entry : table.value("tryUseKeyCntList", json::array())) {
    if (entry.value("lockboxType", 0) != box) continue;
    for (const auto& n :
         entry.value(keyType == 1 ? "silverKeyCntList" : "goldKeyCntList", json::array()))
      listed |= n.value("cnt", 0) == keyCnt;
  }
  if (!listed) throw CommandFailure{1, "その本数では開けられません。", 1};
  const char* key = KeyName(keyType);
  if (p.value(key, int64_t{0}) < keyCnt) throw CommandFailure{1, "カギが足りません。", 1};
  // The keys go before the outcome is decided, so success and failure cost the same.
  p[key] = p.value(key, int64_t{0}) - keyCnt;

  const std::string boxKey = std::to_string(box);
  const json rewards = table.value("rewards", json::object()).value(boxKey, json::array());
  bool open = false;
  // -1 means no reward has been fixed; only a queued outcome can set another value.
  int pick = -1;
  json& queue = p["lbDraws"];
  if (queue.is_array() && !queue.empty()) {
    open = queue[0].value("open", false);
    pick = queue[0].value("reward", -1);
    queue.erase(queue.begin());
  } else {
    int64_t pct = table.value("openPctPerKey", json::object())
                      .value(boxKey, json::object())
                      .value(std::to_string(keyType), int64_t{0});
    // The chance grows with each key and stops at 100. At 30 percent per key, 2 keys open when the
    // roll is below 60, and 4 keys give 120, cut to 100, which always opens.
    open = static_cast<int64_t>(Rand() % 100) < std::min<int64_t>(100, pct * keyCnt);
  }
  json list = json::array();
  if (open && !rewards.empty()) {
    // A missing or out-of-range index falls to a weighted draw. Column 3 of a reward row is its
    // weight.
    if (pick < 0 || pick >= static_cast<int>(rewards.size())) {
      int64_t total = 0;
      for (const auto& r : rewards)
        total += r[3].get<int64_t>();
      int64_t roll = total > 0 ? static_cast<int64_t>(Rand() % static_cast<uint64_t>(total)) : 0;
      pick = 0;
      for (size_t i = 0; i < rewards.size(); ++i) {
        // Walks the weights until the roll drops below zero. With weights 50, 30, 20 and a roll of
        // 60: 60 - 50 = 10, then 10 - 30 = -20, so index 1 is picked. If the total is 0 the roll
        // never goes negative and pick stays 0.
        roll -= rewards[i][3].get<int64_t>();
        if (roll < 0) {
          pick = static_cast<int>(i);
          break;
        }
      }
    }
    const json& r = rewards[static_cast<size_t>(pick)];
    GiveReward(*c.user, r[0], r[1], r[2]);
    list.push_back(
        {{"rewardType", r[0]}, {"rewardId", r[1]}, {"rewardCnt", r[2]}, {"discription", r[4]}});
  }
  // Runs for an opened box even when its reward list is empty. Erasing the box makes each one good
  // for a single opening.
  if (open) {
    p["openBoxCnt"] = p.value("openBoxCnt", 0) + 1;
    p["lbTickets"] = p.value("lbTickets", 0) + 1;
    p.erase("lbBox");
  }
  return {{"isSuccessOpen", open}, {"rewardList", list}, {"lockBoxInfo", LockBoxInfo(p)}};
}

// /admin/event "lockBox": switches the event on (or off with "on": false),
// gives a box ("box": 1 gold, 2 rainbow, 0 none; "sec" seconds to open it),
// sets "silverKey" and "goldKey", and queues the outcomes of the next
// openings ("draws": [{"open": bool, "reward": index}]).
json Game::AdminLockBox(User& u, const json& body) {
  json& p = u.profile;
  p["evLockBox"] = body.value("on", true);
  // Sets one counter if the body has it and leaves it alone otherwise. The value is stored as
  // given, replacing the old count rather than adding to it.
  auto count = [&](const char* key, int64_t max) {
    if (!body.contains(key)) return;
    if (!body[key].is_number_integer() || body[key].get<int64_t>() < 0 ||
        body[key].get<int64_t>() > max)
      throw BadRequest{std::string(key) + " must be a whole number in 0.." + std::to_string(max)};
    p[key] = body[key].get<int64_t>();
  };
  count("silverKey", kMaxChips);
  count("goldKey", kMaxChips);
  if (body.contains("box")) {
    if (!body["box"].is_number_integer() || body["box"].get<int>() < 0 ||
        body["box"].get<int>() > 2)
      throw BadRequest{"box must be 0, 1 or 2"};
    int64_t sec = body.value("sec", int64_t{3600});
    if (sec < 0 || sec > 864000) throw BadRequest{"sec must lie in 0..864000"};
    // A "sec" of 0 stores a box that ends now, which BoxOf already reads as none.
    if (body["box"].get<int>() == 0)
      p.erase("lbBox");
    else
      p["lbBox"] = {{"type", body["box"].get<int>()}, {"until", NowSec() + sec}};
  }
  if (body.contains("draws")) {
    if (!body["draws"].is_array()) throw BadRequest{"draws must be a list"};
    json& queue = p["lbDraws"];
    if (!queue.is_array()) queue = json::array();
    for (const auto& d : body["draws"]) {
      if (!d.is_object() || !d.value("open", json()).is_boolean())
        throw BadRequest{"each draw is {\"open\": bool, \"reward\": index}"};
      // Without "reward" the index is -1, which makes openLockbox choose by weight while "open"
      // still fixes the result.
      queue.push_back({{"open", d["open"]}, {"reward", d.value("reward", -1)}});
    }
  }
  return {{"lockBoxInfo", LockBoxInfo(p)}};
}

// --- Picture matching

namespace {

const json& PictureTable(const Content& content) {
  static const json empty = json::object();
  auto it = content.Root().find("pictureMatch");
  return it != content.Root().end() && it->is_object() ? *it : empty;
}

// The day of the flips: it turns at 14:00 Japan time (05:00 UTC).
int64_t FlipDay(int64_t now) {
  return (now - 5 * 3600) / 86400;
}

}  // namespace

// Deals a board if none is stored, renews the day's flips and builds the client's view. With write
// off, renewed flips are shown but not stored.
json Game::PictureMatchInfo(User& u, bool write) {
  json& p = u.profile;
  const json& table = PictureTable(content_);
  const json rewards = table.value("rewards", json::array());
  json& board = p["picture"];
  // An absent board reads as null and lands here too, so erasing "picture" is enough to have a new
  // one dealt.
  if (!board.is_array() || (board.size() != 8 && board.size() != 24)) {
    // A new board: the pairs of the first size / 2 rewards, shuffled.
    int size = p.value("pmSize", 8) == 24 ? 24 : 8;
    std::vector<int> cells;
    for (int k = 0; k < size / 2; ++k)
      cells.insert(cells.end(), {k, k});
    // A fixed layout is used once and then erased, so a later deal is shuffled again.
    if (p.contains("pmLayout")) {
      cells.clear();
      for (const auto& k : p["pmLayout"])
        cells.push_back(k.get<int>());
      p.erase("pmLayout");
    } else {
      // Fisher-Yates shuffle: each step swaps the last open place with a random one up to and
      // including itself.
      for (size_t i = cells.size(); i > 1; --i)
        std::swap(cells[i - 1], cells[Rand() % i]);
    }
    board = json::array();
    for (int k : cells)
      board.push_back({{"kind", k}, {"state", 0}});
  }
  int64_t today = FlipDay(NowSec());
  int flips = p.value("remainOpenCnt", table.value("flipsPerDay", 2));
  // On a new day the count is reset, not topped up, so unused flips don't carry over. A profile
  // without "pmDay" reads as -1 and is treated as a new day.
  if (p.value("pmDay", int64_t{-1}) != today) {
    flips = table.value("flipsPerDay", 2);
    if (write) {
      p["pmDay"] = today;
      p["remainOpenCnt"] = flips;
    }
  }
  json list = json::array();
  for (const auto& cell : board) {
    int state = cell.value("state", 0);
    int kind = cell.value("kind", 0);
    const json none = json::array({0, 0, 0, ""});
    // A card in state 0 is sent with an empty reward, so the client can't learn what lies face
    // down. Cards in other states show theirs.
    const json& r = state != 0 && kind >= 0 && kind < static_cast<int>(rewards.size())
                        ? rewards[static_cast<size_t>(kind)]
                        : none;
    list.push_back(
        {{"rewardType", r[0]}, {"rewardId", r[1]}, {"rewardCnt", r[2]}, {"dispType", state}});
  }
  return {{"remainDayCnt", p.value("pmDays", table.value("remainDayCnt", 3))},
          {"noticeId", 12},
          {"remainOpenCnt", flips},
          {"pictureCardList", list}};
}

json Game::getPictureMatchInfo(Ctx& c) {
  return PictureMatchInfo(*c.user, true);
}

// Turns one card. States: 0 not yet turned, 4 waiting for its partner, 3 matched, 2 seen but not
// matched. A card in state 2 may be turned again.
json Game::openPictureMatchCard(Ctx& c) {
  int64_t idx = ReqInt(c.req, "idx");
  json& p = c.user->profile;
  // Called for its effects: it deals a missing board and renews the flips on a new day, both of
  // which the checks below rely on.
  PictureMatchInfo(*c.user, true);
  json& board = p["picture"];
  if (idx < 0 || idx >= static_cast<int64_t>(board.size()))
    throw CommandFailure{1, "そのカードはありません。", 1};
  int flips = p.value("remainOpenCnt", 0);
  if (flips < 1) throw CommandFailure{1, "今日はもうめくれません。", 1};
  json& cell = board[static_cast<size_t>(idx)];
  int state = cell.value("state", 0);
  if (state == 3 || state == 4) throw CommandFailure{1, "そのカードはすでにめくられています。", 1};
  const json& table = PictureTable(content_);
  p["remainOpenCnt"] = --flips;
  json reward = json::object();
  json* first = nullptr;
  // At most one card waits at a time, since the second flip moves both cards on to state 3 or 2.
  for (auto& other : board)
    if (&other != &cell && other.value("state", 0) == 4) first = &other;
  if (!first) {
    // The first of a pair waits for its partner.
    cell["state"] = 4;
  } else if ((*first)["kind"] == cell["kind"]) {
    (*first)["state"] = 3;
    cell["state"] = 3;
    const json rewards = table.value("rewards", json::array());
    const size_t kind = cell["kind"].get<size_t>();
    if (kind >= rewards.size()) throw CommandFailure{1, "このカードの報酬がありません。", 1};
    const json r = rewards[kind];
    GiveReward(*c.user, r[0], r[1], r[2]);
    // A pair earns extra flips on top of what is left. Starting from 2 with 2 per pair, the two
    // flips bring the count to 0 and the match lifts it back to 2.
    p["remainOpenCnt"] = flips + table.value("flipsPerPair", 2);
    reward = {{"rewardType", r[0]}, {"rewardId", r[1]}, {"rewardCnt", r[2]}, {"discription", r[3]}};
  } else {
    (*first)["state"] = 2;
    cell["state"] = 2;
    reward = {{"rewardType", 0}, {"rewardId", 0}, {"rewardCnt", 0}, {"discription", ""}};
  }
  json info = PictureMatchInfo(*c.user, true);
  // After the first card of a pair the object is empty and the field is left out. A mismatch sends
  // it with zeros, so the client can tell the two apart.
  if (!reward.empty()) info["matchingReward"] = reward;
  return info;
}

// /admin/event "pictureMatch": switches the event on (or off with "on":
// false); "size" 8 or 24 deals a new board, laid out by "layout" (the pair
// kind of each place) when given; "remainOpenCnt" and "remainDayCnt" set the
// flips left today and the days left.
json Game::AdminPictureMatch(User& u, const json& body) {
  json& p = u.profile;
  p["evPicture"] = body.value("on", true);
  if (body.contains("size")) {
    if (!body["size"].is_number_integer() || (body["size"] != 8 && body["size"] != 24))
      throw BadRequest{"size must be 8 or 24"};
    int size = body["size"].get<int>();
    if (body.contains("layout")) {
      const json& layout = body["layout"];
      std::map<int, int> seen;
      bool ok = layout.is_array() && static_cast<int>(layout.size()) == size;
      // Kinds in 0..size / 2 - 1, none more than twice, over exactly size places means each occurs
      // exactly twice. For size 8, four kinds at two each are needed to fill the board. A layout
      // of the wrong length skips the loop.
      for (const auto& k : ok ? layout : json::array()) {
        ok = ok && k.is_number_integer() && k.get<int>() >= 0 && k.get<int>() < size / 2 &&
             ++seen[k.get<int>()] <= 2;
      }
      if (!ok) throw BadRequest{"layout must give each of size / 2 pair kinds twice"};
      p["pmLayout"] = layout;
    }
    p["pmSize"] = size;
    // Dropping the board makes the PictureMatchInfo call at the end deal the new one, taking
    // "pmSize" and any "pmLayout" stored here.
    p.erase("picture");
  }
  if (body.contains("remainOpenCnt")) {
    if (!body["remainOpenCnt"].is_number_integer() || body["remainOpenCnt"].get<int>() < 0 ||
        body["remainOpenCnt"].get<int>() > 99)
      throw BadRequest{"remainOpenCnt must lie in 0..99"};
    // Marks the day as already begun; otherwise PictureMatchInfo would see a new day and replace
    // the given count with the daily one.
    p["pmDay"] = FlipDay(NowSec());
    p["remainOpenCnt"] = body["remainOpenCnt"];
  }
  if (body.contains("remainDayCnt")) {
    if (!body["remainDayCnt"].is_number_integer() || body["remainDayCnt"].get<int>() < 0 ||
        body["remainDayCnt"].get<int>() > 365)
      throw BadRequest{"remainDayCnt must lie in 0..365"};
    p["pmDays"] = body["remainDayCnt"];
  }
  return PictureMatchInfo(u, true);
}

}  // namespace refserver
