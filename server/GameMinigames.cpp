// The minigames of the timed events: High & Low. The client trusts these
// rules: stakes, draws, streaks and winnings are decided here.
#include <algorithm>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

constexpr int64_t kMaxChips = 999'999'999;
// The chips of a player who has not played High & Low yet.
constexpr int64_t kStartChips = 10;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return std::min(std::max(v, lo), hi);
}

const json& HighLowTable(const Content& content) {
  static const json empty = json::object();
  auto it = content.Root().find("highLow");
  return it != content.Root().end() && it->is_object() ? *it : empty;
}

// Rank of a card id (suit x 100 + number, numbers 1..13 standing for 3 .. 2):
// A 1, 2 2, 3 3, ... K 13.
int RankOf(int cardId) {
  return (cardId % 100 + 1) % 13 + 1;
}

bool IsCardId(int cardId) {
  return cardId / 100 >= 1 && cardId / 100 <= 4 && cardId % 100 >= 1 && cardId % 100 <= 13;
}

bool IsPowerOfTen(int64_t n) {
  if (n < 1) return false;
  while (n % 10 == 0)
    n /= 10;
  return n == 1;
}

}  // namespace

json Game::HighLowInfo(const json& p) {
  return {{"openDt", "開催中"},
          {"noticeId", 10},
          {"chipCnt", p.value("chipCnt", kStartChips)},
          {"consecutiveWinCnt", p.value("hlStreak", 0)},
          {"payBackCnt", p.value("hlPot", int64_t{0})}};
}

void Game::CreditHighLowChips(User& u, int place) {
  json& p = u.profile;
  if (!p.value("evHighLow", false)) return;
  const json& chips = HighLowTable(content_).value("chipsByPlace", json::array());
  if (place < 1 || place > static_cast<int>(chips.size())) return;
  p["chipCnt"] =
      Clamp(p.value("chipCnt", kStartChips) + chips[static_cast<size_t>(place - 1)].get<int64_t>(),
            0, kMaxChips);
}

json Game::selectHighLow(Ctx& c) {
  int64_t bet = ReqInt(c.req, "betCnt");
  int select = static_cast<int>(ReqInt(c.req, "selectType"));
  if (select != 1 && select != 2) throw BadRequest{"selectType"};
  json& p = c.user->profile;
  const json& table = HighLowTable(content_);
  const json rates = table.value("rates", json::array());
  const int maxWins = std::min<int>(table.value("maxWins", 10), static_cast<int>(rates.size()));
  int64_t chips = p.value("chipCnt", kStartChips);
  int wins = p.value("hlStreak", 0);
  // A streak goes on with no stake; a new one takes a power of ten the chips cover.
  if (wins > 0) {
    if (bet != 0) throw CommandFailure{1, "連勝中はチップを賭けられません。", 1};
  } else {
    if (!IsPowerOfTen(bet)) throw CommandFailure{1, "賭けられるチップではありません。", 1};
    if (bet > chips) throw CommandFailure{1, "チップが足りません。", 1};
    chips -= bet;
    p["chipCnt"] = chips;
    p["hlStake"] = bet;
  }
  // The next card: a queued draw first, else the generator.
  int card = 0;
  json& queue = p["hlDraws"];
  if (queue.is_array() && !queue.empty()) {
    card = queue[0].get<int>();
    queue.erase(queue.begin());
  }
  if (!IsCardId(card)) {
    uint64_t n = Rand() % 52;
    card = static_cast<int>(n / 13 + 1) * 100 + static_cast<int>(n % 13) + 1;
  }
  int rank = RankOf(card);
  bool win = select == 1 ? rank >= 8 : rank <= 6;
  int64_t stake = p.value("hlStake", int64_t{0});
  if (win && maxWins > 0) {
    ++wins;
    int64_t pot = stake * rates[static_cast<size_t>(wins - 1)].get<int64_t>() / 100;
    if (wins >= maxWins) {
      // The cap ends the streak with its winnings credited.
      p["chipCnt"] = Clamp(chips + pot, 0, kMaxChips);
      wins = 0;
      pot = 0;
    }
    p["hlStreak"] = wins;
    p["hlPot"] = pot;
  } else {
    win = false;
    p["hlStreak"] = 0;
    p["hlPot"] = 0;
  }
  return {{"isSuccess", win}, {"resultCardId", card}, {"highLowInfo", HighLowInfo(p)}};
}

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

}  // namespace refserver
