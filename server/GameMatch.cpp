// Match commands: offline start and end, online open state and server hand-out, grand prix.
#include <algorithm>
#include <optional>
#include <set>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// A per-match counter from the request, within what one match can hold.
int Counter(int64_t v) {
  // Clamps while the value is still 64 bits wide, so the cast cannot cut off a large number. -5
  // becomes 0 and 5000 becomes 1000.
  return static_cast<int>(std::clamp<int64_t>(v, 0, 1000));
}

// Places 1 to 4 give classes 5, 4, 2 and 1, so the value 3 is not used. Any other place gives 0,
// meaning no class yet.
int ClassForRank(int rank) {
  static const int classes[5] = {0, 5, 4, 2, 1};  // fugoType: 5 Daifugo .. 1 Daihinmin
  return rank >= 1 && rank <= 4 ? classes[rank] : 0;
}

}  // namespace

// Starts an offline match: checks everything, takes hearts and tickets, seats the player with
// three computer players, and stores request and reply. endSingleGame later settles from that
// stored request.
json Game::beginSingleGame(Ctx& c) {
  User& u = *c.user;
  json& p = u.profile;
  int heartCnt = static_cast<int>(ReqInt(c.req, "heartCnt"));
  int coinUp = static_cast<int>(ReqInt(c.req, "coinUpTicketId", 0));
  int expUp = static_cast<int>(ReqInt(c.req, "cardExpUpTicketId", 0));
  int spoofing = static_cast<int>(ReqInt(c.req, "spoofingType", 0));
  int deckId = static_cast<int>(ReqInt(c.req, "cardDeckId", p.value("cardDeckId", 1)));
  bool isRetry = ReqBool(c.req, "isRetry", false);
  int64_t issui = ReqInt(c.req, "issuiryoku", 0);
  // The choices that identify a match. They are stored and compared on a retry; issuiryoku and the
  // retry flag are left out, so a difference there does not make it another match.
  json key = {{"heartCnt", heartCnt},
              {"coinUpTicketId", coinUp},
              {"cardExpUpTicketId", expUp},
              {"spoofingType", spoofing},
              {"cardDeckId", deckId}};

  // A client that lost the reply can ask again: if the player's latest unfinished match was begun
  // with the same choices, its stored reply is returned and nothing is charged twice. Otherwise
  // the request goes on as a new match.
  if (isRetry) {
    auto rows = db_.Query(
        "SELECT request, begin_reply FROM matches WHERE user_id=? AND end_reply IS NULL "
        "ORDER BY transaction_id DESC LIMIT 1",
        {u.userId});
    // Parsing without exceptions turns unreadable text into a discarded value, which does not
    // equal the key.
    if (!rows.empty() && json::parse(Db::Text(rows[0][0]), nullptr, false) == key) {
      return json::parse(Db::Text(rows[0][1]));
    }
  }

  // All checks from here to the deck come before the first deduction, so a refused start leaves
  // hearts and tickets as they were.
  if (heartCnt < 1 || heartCnt > 10) throw CommandFailure{1, "ハートの数が正しくありません。", 1};
  if (p.value("heart", 0) < heartCnt) throw CommandFailure{1, "ハートが足りません。", 1};
  if (coinUp && ItemCount(u.userId, "coinTicket", coinUp) < 1)
    throw CommandFailure{1, "コインアップチケットが足りません。", 1};
  if (expUp && ItemCount(u.userId, "expTicket", expUp) < 1)
    throw CommandFailure{1, "経験値アップチケットが足りません。", 1};
  if (spoofing == 1 && p.value("fugoTicket", 0) < 1)
    throw CommandFailure{1, "富豪チケットが足りません。", 1};
  if (spoofing == 2 && p.value("daifugoTicket", 0) < 1)
    throw CommandFailure{1, "大富豪チケットが足りません。", 1};
  if (spoofing < 0 || spoofing > 2) throw BadRequest{"spoofingType"};
  // Stays 0 unless DeckCards reports a serial here; in that case the deck's first card is shown
  // for the player.
  int64_t oshiSerial = 0;
  auto deck = DeckCards(u.userId, deckId, &oshiSerial);
  if (deck.empty()) throw CommandFailure{1, "デッキが見つかりません。", 1};

  // From here on the start is paid for. Hearts and start-as tickets live in the profile, the two
  // kinds of boost ticket in the item table.
  p["heart"] = p.value("heart", 0) - heartCnt;
  if (coinUp) AddItem(u.userId, "coinTicket", coinUp, -1);
  if (expUp) AddItem(u.userId, "expTicket", expUp, -1);
  if (spoofing == 1) p["fugoTicket"] = p.value("fugoTicket", 0) - 1;
  if (spoofing == 2) p["daifugoTicket"] = p.value("daifugoTicket", 0) - 1;

  // Classes from the previous match; a start-as ticket overrides the player's.
  json last = p.value("lastClasses", json::array({0, 0, 0, 0}));
  std::vector<int> classes(4, 0);
  // A stored list shorter than four leaves the other seats at class 0, as before a first match.
  for (size_t i = 0; i < 4 && i < last.size(); ++i)
    classes[i] = last[i].get<int>();
  // The ticket's class goes to the player and the three others are dealt out by previous standing.
  // With classes 5, 1, 4, 2 and ticket 1 the player gets 4; seat 2 ranked highest and gets 5, seat
  // 3 gets 2, seat 1 gets 1, giving 4, 1, 5, 2.
  if (spoofing) {
    int mine = spoofing == 2 ? 5 : 4;
    std::vector<int> rest;
    for (int f : {5, 4, 2, 1})
      if (f != mine) rest.push_back(f);
    std::vector<size_t> order = {1, 2, 3};
    // Stability matters when classes are equal, as in a first match where all are 0: the seats
    // then keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return classes[a] > classes[b]; });
    classes[0] = mine;
    for (size_t k = 0; k < 3; ++k)
      classes[order[k]] = rest[k];
  }

  json oshi = CardJson(oshiSerial ? oshiSerial : deck[0]);
  json seats = json::array();
  seats.push_back({{"playerId", 0},
                   {"cardId", oshi.is_object() ? oshi.value("cardId", 0) : 0},
                   {"iconId", p.value("iconId", 901)},
                   {"syogoId", p.value("syogoId", 1)},
                   {"syogoCnt", 1},
                   {"userType", 1},
                   {"playerRank", p.value("playerRank", 1)},
                   {"playerName", p.value("playerName", "")},
                   {"issuiRyoku", issui},
                   {"fugoType", classes[0]},
                   {"spoofingType", spoofing},
                   {"deck", ""}});
  const json& cpus = content_.List("cpuPlayers");
  std::vector<size_t> pick;
  // Draws different computer players by trying again on a repeat. The second condition ends the
  // loop when the content has fewer than three, and keeps an empty list away from the modulo.
  while (pick.size() < 3 && pick.size() < cpus.size()) {
    size_t k = Rand() % cpus.size();
    if (std::find(pick.begin(), pick.end(), k) == pick.end()) pick.push_back(k);
  }
  auto members = content_.MemberIds();
  for (size_t s = 1; s < 4; ++s) {
    // A seat without a computer player gets an empty object, so the defaults below fill it in.
    json cpu = s - 1 < pick.size() ? cpus[pick[s - 1]] : json::object();
    // The test for an empty list prevents a modulo by zero.
    int member = members.empty() ? 0 : members[Rand() % members.size()];
    int card = content_.FirstCard(member, 1 + static_cast<int>(Rand() % 3));
    // Computer players have the ids 1001 to 1003, apart from the player's own 0.
    seats.push_back({{"playerId", static_cast<int>(1000 + s)},
                     {"cardId", card},
                     {"iconId", cpu.value("iconId", 901)},
                     {"syogoId", cpu.value("syogoId", 1)},
                     {"syogoCnt", 1},
                     {"userType", 1},
                     {"playerRank", cpu.value("rank", 1)},
                     {"playerName", cpu.value("name", "CPU")},
                     {"issuiRyoku", static_cast<int>(Rand() % 300)},
                     {"fugoType", classes[s]},
                     {"spoofingType", 0},
                     {"deck", ""}});
  }
  // One above the highest number used so far, but at least 5000000001, which an empty table gives.
  // As numbers grow, the retry above can take the highest as the latest match.
  int64_t txn =
      std::max<int64_t>(db_.QueryInt("SELECT MAX(transaction_id) FROM matches").value_or(0),
                        5000000000) +
      1;
  json reply = {{"gameTransactionId", txn},
                {"timeBonusFlg", false},
                {"guideMemberId", p.value("memberId", 0)},
                {"seatList", seats}};
  // A NULL end_reply marks the match as open; both the retry above and endSingleGame go by it.
  db_.Run(
      "INSERT INTO matches(transaction_id, user_id, request, begin_reply, end_reply, created) "
      "VALUES(?, ?, ?, ?, NULL, ?)",
      {txn, u.userId, key.dump(), reply.dump(), NowSec()});
  return reply;
}

// Settles an offline match once. A repeated call finds the stored result and returns it without
// crediting anything again.
json Game::endSingleGame(Ctx& c) {
  User& u = *c.user;
  int64_t txn = ReqInt(c.req, "gameTransactionId");
  // Asking for the user as well as the number keeps one player from ending another's match.
  auto rows = db_.Query(
      "SELECT request, begin_reply, end_reply FROM matches WHERE transaction_id=? AND user_id=?",
      {txn, u.userId});
  if (rows.empty()) throw CommandFailure{1, "対戦情報が見つかりません。", 3};
  if (!std::holds_alternative<std::nullptr_t>(rows[0][2])) {
    json stored = json::parse(Db::Text(rows[0][2]));
    // Player data inside a stored reply would show the state of that earlier moment, so it is
    // taken out.
    stored.erase("userData");
    stored.erase("userInfo");
    return stored;
  }
  // Hearts, tickets and deck come from the request stored at the start. What the client sends now
  // supplies only the places and the counters.
  json begin = json::parse(Db::Text(rows[0][0]));
  json result = GameResultFor(u, begin, c.req);
  db_.Run("UPDATE matches SET end_reply=? WHERE transaction_id=?", {result.dump(), txn});
  return result;
}

// Credits one seat of an online match. Reading, crediting and storing happen in one transaction on
// the writer, so either all of it is kept or none. The result is an empty object when the user
// does not exist.
json Game::CreditOnlineResult(int64_t userId, const std::string& matchKey,
                              const std::array<int, 4>& places, const std::array<bool, 4>& fouls,
                              int seat) {
  json result = json::object();
  std::optional<User> user;
  writer_.Run([&] {
    db_.Exec("BEGIN");
    try {
      // Looking up the match and user inside the transaction means a second report of the same
      // match finds the first result and pays nothing more.
      auto stored = db_.Query("SELECT result FROM online_results WHERE match_key=? AND user_id=?",
                              {matchKey, userId});
      if (!stored.empty()) {
        result = json::parse(Db::Text(stored[0][0]));
        // Loaded on this path too, because a missing user ends the function below before the
        // current player data is attached.
        user = LoadUser(userId);
        db_.Exec("COMMIT");
        return;
      }
      user = LoadUser(userId);
      if (!user) {
        db_.Exec("COMMIT");
        return;
      }
      json list = json::array();
      for (int i = 0; i < 4; ++i)
        list.push_back({{"ranking", places[static_cast<std::size_t>(i)]},
                        {"isHansokuAgari", fouls[static_cast<std::size_t>(i)]}});
      const json& p = user->profile;
      // Read as raw JSON, since a typed read would throw if the profile held another type;
      // anything but an integer becomes deck 1.
      const json deck = p.value("cardDeckId", json(1));
      // An online match counts as one heart, with no tickets and no start-as class.
      json begin = {{"heartCnt", 1}, {"cardDeckId", deck.is_number_integer() ? deck : json(1)}};
      // The request passed on holds only the places, so every per-match counter is read as 0.
      result = GameResultFor(*user, begin, {{"seatRankingList", list}}, seat, true);
      // GameResultFor changes the profile only in memory. It has to be saved before the commit,
      // together with the card rows and the stored result.
      SaveUser(*user);
      db_.Run("INSERT INTO online_results(match_key, user_id, result, created) VALUES(?, ?, ?, ?)",
              {matchKey, userId, result.dump(), NowSec()});
      db_.Exec("COMMIT");
    } catch (...) {
      // Undoes the card and item changes already written, then hands the error on to the caller.
      db_.Exec("ROLLBACK");
      throw;
    }
  });
  if (!user) return result;
  // The player's data as committed, so the client's coins and rank follow.
  Db::Snapshot snapshot(db_);
  // Added after the result was stored, so these fields are not part of the stored row, and a
  // repeated report carries the player's current data.
  if (auto now = LoadUser(userId)) {
    result["userData"] = UserData(*now);
    result["userInfo"] = UserInfo(*now);
  }
  return result;
}

// Works out and credits everything one match earns, for both offline and online play. Card levels
// and items are written at once, while the profile is only changed in memory for the caller to
// save. Each call pays again, so both callers first look for a stored result.
json Game::GameResultFor(User& u, const json& begin, const json& req, int mySeat, bool online) {
  json& p = u.profile;
  int heartCnt = begin.value("heartCnt", 1);
  int coinUp = begin.value("coinUpTicketId", 0);
  int expUp = begin.value("cardExpUpTicketId", 0);
  int spoofing = begin.value("spoofingType", 0);
  int deckId = begin.value("cardDeckId", 1);

  // Without a ranking list the seats finish 4, 3, 2, 1, which puts seat 0 last.
  std::vector<int> ranks = {4, 3, 2, 1};
  std::vector<bool> fouls(4, false);
  auto list = req.find("seatRankingList");
  if (list != req.end() && !list->is_null()) {
    if (!list->is_array() || list->size() != 4) throw BadRequest{"seatRankingList"};
    // Together with the size check, this makes the places a permutation of 1 to 4. The index
    // fields at the end rely on each place being found.
    std::set<int> seen;
    for (size_t i = 0; i < 4; ++i) {
      const json& e = (*list)[i];
      if (!e.is_object()) throw BadRequest{"seatRankingList"};
      int r = static_cast<int>(ReqInt(e, "ranking"));
      if (r < 1 || r > 4 || !seen.insert(r).second) throw BadRequest{"ranking"};
      ranks[i] = r;
      fouls[i] = ReqBool(e, "isHansokuAgari", false);
    }
  }
  // The seat is used as an index, so it is brought into 0..3 first.
  mySeat = std::clamp(mySeat, 0, 3);
  int rank = ranks[static_cast<std::size_t>(mySeat)];
  bool foul = fouls[static_cast<std::size_t>(mySeat)];
  CreditHighLowChips(u, rank);
  // The reward tables are indexed by place; entry 0 is a filler because places start at 1.
  static const int coinBase[5] = {0, 300, 200, 120, 60};
  static const int rankExpBase[5] = {0, 50, 35, 25, 15};
  static const int cardExpBase[5] = {0, 40, 30, 20, 10};
  static const int intimacyBase[5] = {0, 30, 20, 15, 10};
  // An id that is not in the table gives 0, so the factor stays at 100 percent.
  auto upPctg = [&](const char* table, const char* idKey, int id) {
    for (const auto& t : content_.List(table))
      if (t.value("id", 0) == id) return t.value("upPctg", 0);
    (void)idKey;
    return 0;
  };
  int coinFactor = 100 + (coinUp ? upPctg("coinUpTickets", "id", coinUp) : 0);
  int expFactor = 100 + (expUp ? upPctg("cardExpUpTickets", "id", expUp) : 0);
  // Multiplies before dividing so that whole-number division does not lose the percentage. First
  // place with 3 hearts, a 50 percent ticket and a foul: 300 * 3 * 150 / 100 is 1350, halved to
  // 675. The foul lowers only the coins, not the experience.
  int coins = coinBase[rank] * heartCnt * coinFactor / 100 / (foul ? 2 : 1);
  int rankExp = rankExpBase[rank] * heartCnt;
  int cardExp = cardExpBase[rank] * heartCnt * expFactor / 100;

  // The sum is made in 64 bits and capped before it is stored.
  p["coin"] = std::min<int64_t>(p.value("coin", int64_t{0}) + coins, 999999999);

  // Player rank.
  json rankSteps = json::array();
  int prank = p.value("playerRank", 1);
  int pexp = p.value("playerExp", 0) + rankExp;
  // Rank n needs n * 100 experience. Rank 1 with 80 plus 150 gained has 230, pays 100 and stands
  // at rank 2 with 130 of 200. Each rank completed adds a full bar to the list, and the last entry
  // shows where the player ends. At 999 the experience keeps adding up.
  while (pexp >= prank * 100 && prank < 999) {
    rankSteps.push_back({{"playerRank", prank}, {"exp", prank * 100}, {"maxExp", prank * 100}});
    pexp -= prank * 100;
    ++prank;
  }
  rankSteps.push_back({{"playerRank", prank}, {"exp", pexp}, {"maxExp", prank * 100}});
  p["playerRank"] = prank;
  p["playerExp"] = pexp;

  // Card experience for the deck's cards.
  json levelUps = json::array();
  std::set<int64_t> done;
  for (int64_t serial : DeckCards(u.userId, deckId)) {
    // A serial that appears more than once in the deck earns only once.
    if (!done.insert(serial).second) continue;
    auto card = db_.Query("SELECT card_id, level, exp FROM cards WHERE serial_no=? AND user_id=?",
                          {serial, u.userId});
    // A serial with no row for this user is passed over and has no entry in the report.
    if (card.empty()) continue;
    int cardId = static_cast<int>(Db::Int(card[0][0]));
    int level = static_cast<int>(Db::Int(card[0][1]));
    int exp = static_cast<int>(Db::Int(card[0][2])) + cardExp;
    const json* mc = content_.FindCard(cardId);
    int rarity = mc ? mc->value("rarity", 1) : 1;
    // These values hold when no level-up row matches the card's rarity.
    int maxLevel = 20, expBase = 50;
    for (const auto& l : content_.List("levelUpTypes"))
      if (l.value("levelUpType", 0) == rarity) {
        maxLevel = l.value("maxLevel", 20);
        expBase = l.value("expBase", 50);
      }
    int base = 100;
    for (const auto& m : master_.Table("mstIdolCardList"))
      if (m.value("cardId", 0) == cardId) base = m.value("baseSuicidePctg", 100);
    json steps = json::array();
    // Here each step shows a completed level with a full bar, and the final state follows after
    // the loop. With expBase 50, a card at level 2 with 80 plus 120 gained pays 100 and ends at
    // level 3 with 100 of 150.
    while (level < maxLevel && exp >= expBase * level) {
      steps.push_back({{"level", level},
                       {"exp", expBase * level},
                       {"maxExp", expBase * level},
                       {"suicidePctg", base + (level - 1) * 5},
                       {"boostStatus", 0}});
      exp -= expBase * level;
      ++level;
    }
    // At the cap the remaining experience is dropped, as in GachaCardReport.
    if (level >= maxLevel) exp = 0;
    steps.push_back({{"level", level},
                     {"exp", exp},
                     {"maxExp", expBase * level},
                     {"suicidePctg", base + (level - 1) * 5},
                     {"boostStatus", 0}});
    db_.Run("UPDATE cards SET level=?, exp=? WHERE serial_no=?",
            {int64_t{level}, int64_t{exp}, serial});
    levelUps.push_back({{"cardId", cardId},
                        {"isNew", false},
                        {"cardLevelUpList", steps},
                        {"evolveCardInfo", nullptr}});
  }

  // Intimacy with the favourite member.
  int member = p.value("memberId", 0);
  int beforeLv = 0, afterLv = 0, intimacyExp = 0;
  // Without a favourite member (0) nothing is stored, and the reply shows 0 for the levels and the
  // gain.
  if (member) {
    int before = IntimacyExp(u, member);
    intimacyExp = intimacyBase[rank] * heartCnt;
    beforeLv = IntimacyLevel(before);
    // The profile keeps the running total and not the level; the level is computed from the total
    // before and after, so the reply can show the change.
    p["intimacy"][std::to_string(member)] = before + intimacyExp;
    afterLv = IntimacyLevel(before + intimacyExp);
  }

  // Classes for the next match and the play records.
  json classes = json::array();
  // Kept in seat order, because beginSingleGame reads the list by seat. Places 2, 1, 4, 3 become
  // classes 4, 5, 1, 2.
  for (int r : ranks)
    classes.push_back(ClassForRank(r));
  p["lastClasses"] = classes;
  p[online ? "multiFugoType" : "singleFugoType"] = ClassForRank(rank);
  // Every place earns points: with 3 hearts, first place gets 4 * 10 * 3 = 120 and last place 30.
  p["rankPoint"] = p.value("rankPoint", int64_t{0}) + (5 - rank) * 10 * heartCnt;
  StoreMemberRankingPlace(u);
  static const char* counters[] = {"suitShibariCnt",   "numberShibariCnt", "gekiShibariCnt",
                                   "kaidanCnt",        "hachigiriCnt",     "kakumeiCnt",
                                   "kakumeiGaeshiCnt", "spade3Cnt"};
  // Record types: 1 all matches, 2 offline, 3 online.
  for (const char* type : {"1", online ? "3" : "2"}) {
    // A reference into the profile, so the changes below need no write-back. A missing record
    // starts as null and is made an object first. Each match is booked twice, in the total and in
    // its own kind.
    json& r = p["records"][type];
    if (!r.is_object()) r = json::object();
    r["playCnt"] = r.value("playCnt", 0) + 1;
    r["rank" + std::to_string(rank)] = r.value("rank" + std::to_string(rank), 0) + 1;
    r["rankSum"] = r.value("rankSum", 0) + rank;
    r["useHeartCnt"] = r.value("useHeartCnt", 0) + heartCnt;
    if (spoofing == 1) r["narisumashiFugoCnt"] = r.value("narisumashiFugoCnt", 0) + 1;
    if (spoofing == 2) r["narisumashiDaifugoCnt"] = r.value("narisumashiDaifugoCnt", 0) + 1;
    for (const char* k : counters)
      r[k] = r.value(k, 0) + Counter(ReqInt(req, k, 0));
    if (foul) r["hansokuAgariCnt"] = r.value("hansokuAgariCnt", 0) + 1;
    // Any place but first sets the streak back to 0, while the best streak keeps its highest
    // value.
    int streak = rank == 1 ? r.value("streak", 0) + 1 : 0;
    r["streak"] = streak;
    r["maxStraightRank1Cnt"] = std::max(r.value("maxStraightRank1Cnt", 0), streak);
    json past = r.value("past", json::array());
    // Newest place first, cut to the last ten.
    past.insert(past.begin(), rank);
    if (past.size() > 10) past.erase(past.begin() + 10, past.end());
    r["past"] = past;
  }
  const char* historyKey = online ? "multiHistory" : "singleHistory";
  json history = p.value(historyKey, json::array());
  history.insert(history.begin(), json{{"elapsedDt", DateText()},
                                       {"fugoType", ClassForRank(rank)},
                                       {"heartCnt", heartCnt},
                                       {"spoofingType", spoofing},
                                       {"coinUpTicketId", coinUp},
                                       {"cardExpUpTicketId", expUp}});
  // The newest match is at the front, so trimming past twenty drops the oldest.
  if (history.size() > 20) history.erase(history.begin() + 20, history.end());
  p[historyKey] = history;

  // Missions.
  for (const json* row : MissionRows()) {
    const json& m = *row;
    std::string id = std::to_string(m.value("id", 0));
    json& s = p["missions"][id];
    if (!s.is_object()) s = json::object();
    // A mission with any status but 0 is already reached and gains no more progress.
    if (s.value("status", 0) != 0) continue;
    int add = 0;
    // Type 1 counts matches, 2 first places, 3 and 4 the request's counters. A type not listed
    // adds nothing, so its progress stands still.
    switch (m.value("clearType", 0)) {
      case 1:
        add = 1;
        break;
      case 2:
        add = rank == 1 ? 1 : 0;
        break;
      case 3:
        add = Counter(ReqInt(req, "kakumeiCnt", 0));
        break;
      case 4:
        add = Counter(ReqInt(req, "hachigiriCnt", 0));
        break;
      default:
        break;
    }
    int progress = std::min(s.value("progress", 0) + add, 1000000);
    s["progress"] = progress;
    json params = m.value("params", json::array({1}));
    // The first parameter is the goal, and 1 stands in when there is none. Status 1 marks the
    // mission as reached.
    if (progress >= (params.empty() ? 1 : params[0].get<int>())) s["status"] = 1;
  }

  // Glowsticks used.
  auto used = req.find("consumeCyalumeList");
  // A value that is not a list is ignored here, unlike a malformed seatRankingList, which is
  // refused.
  if (used != req.end() && used->is_array()) {
    for (const auto& e : *used) {
      if (!e.is_object()) continue;
      int64_t id = ReqInt(e, "cyalumeId", 0);
      int cnt = Counter(ReqInt(e, "cnt", 0));
      // The id is tested at full width before the cast, and only ids 501 to 510 are taken from the
      // items; the count is negated to remove them.
      if (id >= 501 && id <= 510 && cnt > 0)
        AddItem(u.userId, "cyalume", static_cast<int>(id), -cnt);
    }
  }

  // Read after the records were raised, so this match is included and the review prompt comes with
  // the third match of its kind.
  int plays = p["records"][online ? "3" : "2"].value("playCnt", 0);
  // The factors as the result screens read them: a bonus that does not
  // apply is 0, a ticket's factor the whole multiple it pays (1 without
  // one); the totals above already hold the percentages.
  json result = {{"timeBonusFactor", 0},
                 {"honninBonusFactor", 0},
                 {"playerRankBonusFactor", 1000},
                 {"isGetFriendBonusCoin", false},
                 {"goldenTimeBonusFactor", 100},
                 {"isDispHeartIconByGetItem", false},
                 {"isDispBirthdayIconByIntimacy", false},
                 {"isDispHonninIconByIntimacy", false},
                 {"isDispCampaignIconByIntimacy", false},
                 {"isDispGoldPassIcon", p.value("subscriptionUntil", int64_t{0}) > NowSec()},
                 {"getPlayerRankExp", rankExp},
                 {"getCardExp", cardExp},
                 {"getTotalCardExp", cardExp * static_cast<int>(levelUps.size())},
                 {"getCoin", coins},
                 {"cardTicketFactor", expFactor / 100},
                 {"coinTicketFactor", coinFactor / 100},
                 {"heartFactor", heartCnt},
                 {"cardExpUpCampaignFactor", 10000},
                 {"isDispCoinGekokujoIcon", false},
                 {"isGetRareNpcReward", false},
                 {"isDispReview", plays == 3 && !p.value("isReviewed", false)},
                 {"playerRankList", rankSteps},
                 {"isCompleteReward", false},
                 {"canReward", false},
                 {"justGetRewardCnt", 0},
                 {"rewardList", json::array()},
                 {"hayauchiCoinRate", 0},
                 {"hayauchiCoin", 0},
                 {"getLotteryCnt", GiveLotteryTicket(p)},
                 {"getLockboxType", 0},
                 {"getLockboxkeyList", json::array()},
                 {"gpItemRemainMinutes", 0},
                 {"gpItemCnt", p.value("gpItemCnt", 0)},
                 {"gpRensyoBonus", 0},
                 {"gpRensyoCnt", 0},
                 {"totalGpTokkou", 0},
                 {"gpClassUpList", json::array()},
                 {"beforeIntimacyLv", beforeLv},
                 {"afterIntimacyLv", afterLv},
                 {"getIntimacyExp", intimacyExp},
                 {"getBonusIntimacyExp", 0},
                 {"intimacyLvUpRewardList", json::array()},
                 {"cardLevelUpInfoList", levelUps},
                 {"rewardCardLevelUpInfoList", json::array()}};
  // Is handed the result as well, so it has to run after the reply is built.
  CreditLockBox(u, rank, result);
  static const char* suffix[4] = {"1st", "2nd", "3rd", "4th"};
  for (int place = 1; place <= 4; ++place) {
    // Turns the list round, from place per seat to seat per place. Places 2, 1, 4, 3 give index 1
    // for 1st, 0 for 2nd, 3 for 3rd and 2 for 4th.
    int seat = static_cast<int>(std::find(ranks.begin(), ranks.end(), place) - ranks.begin());
    result[std::string("ranking") + suffix[place - 1] + "Index"] = seat;
    result[std::string("friendApplyFlg") + suffix[place - 1]] = 0;
    result[std::string("gameIconFlg") + suffix[place - 1]] = 0;
  }
  return result;
}

json Game::MultiOpenInfo(Ctx& c, int heartBetDefault) {
  // A player holding a GBT watch outside a golden bet time is asked first.
  const json& p = c.user->profile;
  // With no time stored the default 0 lies in the past, so holding a watch is enough to be asked.
  const bool ask = p.value("gbtItemCnt", 0) > 0 && p.value("gbtUntil", int64_t{0}) <= NowSec();
  return {{"openEventType", 0},
          {"heartBetCnt", heartBetDefault},
          {"isCheckUseGbtItem", ask},
          {"isOpen", true},
          {"description", "オンライン対戦 開催中"},
          {"mstBannerModeSelectList", ModeSelectBanners()},
          {"isPlaying", false}};
}

json Game::getMultiOpenInfo(Ctx& c) {
  return MultiOpenInfo(c, 3);
}

json Game::useGbtItem(Ctx& c) {
  json& p = c.user->profile;
  if (p.value("gbtItemCnt", 0) < 1) throw CommandFailure{1, "GBTウオッチを持っていません。", 1};
  p["gbtItemCnt"] = p.value("gbtItemCnt", 0) - 1;
  // The 1800 seconds count from now, so a watch used while another runs restarts the time and does
  // not add to it. Setting this before the reply is built makes isCheckUseGbtItem false in it.
  p["gbtUntil"] = NowSec() + 1800;
  return MultiOpenInfo(c, 2);
}

// Hands out the match server's address with a one-time number; the stored row ties that number to
// the player and the matching type.
json Game::getMultiServerInfo(Ctx& c) {
  int matchingType = static_cast<int>(ReqInt(c.req, "matchingType"));
  int64_t authKey;
  do {
    // Gives 1 to 2147483646, so the key is never 0 and fits a signed 32-bit integer. The loop
    // draws again while the key is taken.
    authKey = static_cast<int64_t>(1 + Rand() % 2147483646u);
  } while (db_.QueryInt("SELECT 1 FROM match_auth WHERE auth_key=?", {authKey}));
  db_.Run("INSERT INTO match_auth(auth_key, user_id, matching_type, created) VALUES(?, ?, ?, ?)",
          {authKey, c.user->userId, int64_t{matchingType}, NowSec()});
  return {{"serverIp", matchHost_},
          {"serverPortNo", matchPort_},
          {"authKey", authKey},
          {"isPlaying", false}};
}

}  // namespace refserver
