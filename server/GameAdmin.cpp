// The admin routes that change a player: walks and tests set counters and
// fire the server's events through them.
#include <algorithm>
#include <limits>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Both bounds are inclusive.
struct Range {
  int64_t min;
  int64_t max;
};

// Fits a signed 32-bit int, so a value accepted up to this bound can be narrowed to int without
// loss; CheckWorn relies on that before its casts.
constexpr int64_t kCount = 999'999'999;
constexpr size_t kDeckSlots = 5;

// The profile keys /admin/profile may set, each with the values it accepts.
const std::map<std::string, Range>& ProfileKeys() {
  // AdminProfile refuses a key that is neither here nor a record or worn key. A new counter needs
  // only a row, as the check and the write both work from the key's name.
  static const std::map<std::string, Range> keys = {
      {"coin", {0, kCount}},
      {"paidCoin", {0, kCount}},
      {"heart", {0, kCount}},
      {"heartItemCnt", {0, kCount}},
      {"diamondPieceCnt", {0, kCount}},
      {"kiramekiPt", {0, kCount}},
      {"daifugoTicket", {0, kCount}},
      {"fugoTicket", {0, kCount}},
      {"gachaTicket", {0, kCount}},
      {"lotteryTicket", {0, kCount}},
      {"gpItemCnt", {0, kCount}},
      {"gbtItemCnt", {0, kCount}},
      {"chipCnt", {0, kCount}},
      {"goldKey", {0, kCount}},
      {"silverKey", {0, kCount}},
      {"playerRank", {1, 999}},
      {"playerExp", {0, kCount}},
      {"singleFugoType", {0, 5}},
      {"multiFugoType", {0, 5}},
      {"ageType", {0, 3}},
      {"totalPurchase", {0, kCount}},
      {"userType", {1, 3}},
      {"maxFriendCnt", {0, 1000}},
      {"lastNoticeId", {0, kCount}},
      {"stampBanner", {0, 1}},  // 1: the home carousel offers the stamp editor
  };
  return keys;
}

// The play records and match histories /admin/profile may set, in the
// form the matches store them: "records" {"1"|"2"|"3": {COUNTER: N, ...,
// "past": [place, ...]}} (1 all matches, 2 offline, 3 online) and
// "singleHistory" / "multiHistory" [{"elapsedDt": TEXT, "fugoType": N, ...}].
void CheckRecords(const json& records) {
  if (!records.is_object()) throw BadRequest{"records must be an object"};
  for (const auto& [type, r] : records.items()) {
    if (type != "1" && type != "2" && type != "3") throw BadRequest{"records type " + type};
    if (!r.is_object()) throw BadRequest{"records." + type + " must be an object"};
    // Counter names are not checked, only their values; "past" is the one key with a form of its
    // own.
    for (const auto& [key, v] : r.items()) {
      if (key == "past") {
        if (!v.is_array() || v.size() > 10) throw BadRequest{"past takes up to ten places"};
        for (const auto& place : v)
          if (!place.is_number_integer() || place.get<int64_t>() < 0 || place.get<int64_t>() > 4)
            throw BadRequest{"past places lie in 0..4"};
      } else if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > kCount) {
        throw BadRequest{"records." + type + "." + key + " must lie in 0.." +
                         std::to_string(kCount)};
      }
    }
  }
}

// Unlike the counters of CheckRecords, the fields here are a closed list and an unlisted name is
// refused. No field is required, so an empty object passes as a match.
void CheckHistory(const std::string& key, const json& history) {
  if (!history.is_array() || history.size() > 20) throw BadRequest{key + " takes up to 20 matches"};
  for (const auto& m : history) {
    if (!m.is_object()) throw BadRequest{key + " entries must be objects"};
    for (const auto& [field, v] : m.items()) {
      if (field == "elapsedDt") {
        if (!v.is_string()) throw BadRequest{"elapsedDt must be a text"};
      } else if (field == "fugoType" || field == "heartCnt" || field == "spoofingType" ||
                 field == "coinUpTicketId" || field == "cardExpUpTicketId") {
        if (!v.is_number_integer() || v.get<int64_t>() < -1000 || v.get<int64_t>() > kCount)
          throw BadRequest{field + " out of range"};
      } else {
        throw BadRequest{key + " cannot hold " + field};
      }
    }
  }
}

bool IsRecordKey(const std::string& key) {
  return key == "records" || key == "singleHistory" || key == "multiHistory";
}

}  // namespace

// Events by name: each takes the player and the event's body and gives what
// the route answers beside "ok"; the game events are those `--events`
// switches on. Features add their own rows.
const std::map<std::string, Game::AdminEventRow>& Game::AdminEvents() {
  // Rows that leave the flag out keep gameEvent false, and SwitchOnGameEvents passes them over.
  constexpr bool kGameEvent = true;
  static const std::map<std::string, AdminEventRow> events = {
      {"special", {&Game::AdminSpecialEvent, kGameEvent}},
      {"lottery", {&Game::AdminLottery, kGameEvent}},
      {"challenge", {&Game::AdminChallenge, kGameEvent}},
      {"highLow", {&Game::AdminHighLow, kGameEvent}},
      {"lockBox", {&Game::AdminLockBox, kGameEvent}},
      {"pictureMatch", {&Game::AdminPictureMatch, kGameEvent}},
      {"startup", {&Game::AdminStartup}},
      {"presents", {&Game::AdminPresents}},
      {"missions", {&Game::AdminMissions}},
      {"grandPrix", {&Game::AdminGrandPrix, kGameEvent}},
  };
  return events;
}

void Game::SwitchOnGameEvents(User& u) {
  // The reference stays valid while the handlers below add other keys to the profile, since JSON
  // objects keep their elements in a std::map. A handler must not replace the whole profile or
  // erase this key.
  json& done = u.profile["gameEventsOn"];
  if (!done.is_array()) done = json::array();
  for (const auto& [name, row] : AdminEvents()) {
    // Events already noted are skipped, so a player whose list holds "highLow" keeps that state
    // and gets just the others. A game event added to the table later fires for existing players
    // on the next pass.
    if (!row.gameEvent || std::find(done.begin(), done.end(), name) != done.end()) continue;
    (this->*row.fire)(u, json{{"name", name}});
    done.push_back(name);
  }
}

void Game::SetGameEvents(bool on) {
  // Set before the pass is queued, so that a player created in the meantime is not missed between
  // creation and the pass. Turning the flag off undoes nothing already switched on.
  gameEvents_ = on;
  if (!on) return;
  // All players share one transaction: an event that throws for one of them rolls back the changes
  // to every player.
  writer_.Run([&] {
    db_.Exec("BEGIN");
    try {
      for (const auto& row : db_.Query("SELECT user_id FROM users ORDER BY user_id", {})) {
        auto user = LoadUser(std::get<int64_t>(row[0]));
        if (!user) continue;
        SwitchOnGameEvents(*user);
        SaveUser(*user);
      }
      db_.Exec("COMMIT");
    } catch (...) {
      db_.Exec("ROLLBACK");
      throw;
    }
  });
}

int64_t Game::AdminUserId(const json& body) {
  if (body.contains("userId")) {
    if (!body["userId"].is_number_integer()) throw BadRequest{"userId must be an integer"};
    return body["userId"].get<int64_t>();
  }
  // MAX over an empty table yields one row holding NULL rather than no row, so both a missing
  // value and 0 count as no player.
  auto last = db_.QueryInt("SELECT MAX(user_id) FROM users", {});
  if (!last || *last <= 0) throw BadRequest{"no player yet"};
  return *last;
}

// Loads the player, lets change edit it, then saves it, all in one transaction. Statements that
// change runs itself are undone with the rest when it throws. The lambda captures locals by
// reference and answer is read right afterwards, so writer_.Run must not return before the job is
// done.
json Game::AdminChange(const json& body, const std::function<json(User&)>& change) {
  json answer;
  writer_.Run([&] {
    db_.Exec("BEGIN");
    try {
      // Resolved inside the writer's turn, so the newest player cannot become another one between
      // the lookup and the change.
      int64_t userId = AdminUserId(body);
      auto user = LoadUser(userId);
      if (!user) throw BadRequest{"no player " + std::to_string(userId)};
      answer = change(*user);
      SaveUser(*user);
      db_.Exec("COMMIT");
      // change must return an object or null, as other kinds of JSON cannot take a named key.
      answer["userId"] = userId;
    } catch (...) {
      db_.Exec("ROLLBACK");
      throw;
    }
  });
  return answer;
}

json Game::AdminProfile(const json& body) {
  if (!body.contains("set") || !body["set"].is_object())
    throw BadRequest{"profile takes {\"userId\"?, \"set\": {KEY: VALUE, ...}}"};
  // Every value is checked before any is written.
  const json& set = body["set"];
  for (const auto& [key, value] : set.items()) {
    if (key == "records") {
      CheckRecords(value);
      continue;
    }
    // "records" was handled above, so only the two histories get here.
    if (IsRecordKey(key)) {
      CheckHistory(key, value);
      continue;
    }
    if (IsWornKey(key)) {
      CheckWorn(key, value);
      continue;
    }
    auto range = ProfileKeys().find(key);
    if (range == ProfileKeys().end()) throw BadRequest{"profile cannot set " + key};
    if (!value.is_number_integer()) throw BadRequest{key + " must be an integer"};
    // An unsigned number beyond the int64 range turns negative in this conversion:
    // 18446744073709551615 reads as -1. The lower bounds are 0 or 1, so it is refused.
    int64_t v = value.get<int64_t>();
    if (v < range->second.min || v > range->second.max)
      throw BadRequest{key + " must lie in " + std::to_string(range->second.min) + ".." +
                       std::to_string(range->second.max)};
  }
  // The second pass checks nothing again; its conversions count on the types and ranges
  // established above.
  return AdminChange(body, [&](User& u) {
    for (const auto& [key, value] : set.items()) {
      if (IsWornKey(key)) {
        SetWorn(u, key, value.get<int>());
      } else if (IsRecordKey(key)) {
        // Replaces the stored value whole, without merging: sending records with only "1" drops
        // the counters under "2" and "3".
        u.profile[key] = value;
      } else {
        u.profile[key] = value.get<int64_t>();
      }
    }
    return json::object();
  });
}

// What the player wears and favours: an icon or a title (given when not
// held; title 0 takes it off), the favourite member, and the favourite card
// of the deck in use (a card of that id, given when not held, put into its
// slot and made the deck's favourite).
bool Game::IsWornKey(const std::string& key) {
  // A key added here needs its own branch in CheckWorn and SetWorn; without one, both treat it as
  // a card id.
  return key == "iconId" || key == "syogoId" || key == "memberId" || key == "oshiCardId";
}

void Game::CheckWorn(const std::string& key, const json& value) const {
  if (!value.is_number_integer()) throw BadRequest{key + " must be an integer"};
  const int64_t v = value.get<int64_t>();
  auto listed = [&](const char* list) {
    for (const auto& e : content_.List(list))
      if (e.value("id", int64_t{0}) == v) return true;
    return false;
  };
  // The range is tested before the cast to int: 4294967297 would otherwise narrow to 1 and pass as
  // member 1. Title 0 needs no entry, since it means wearing none.
  const bool known =
      key == "iconId"    ? listed("icons")
      : key == "syogoId" ? v == 0 || listed("titles")
      : key == "memberId"
          ? v > 0 && v <= kCount && content_.FindMember(static_cast<int>(v)) != nullptr
          : v > 0 && v <= kCount && content_.FindCard(static_cast<int>(v)) != nullptr;
  if (!known) throw BadRequest{"no " + key + " " + std::to_string(v) + " in the content"};
}

// Needs a value CheckWorn has accepted: the card found by FindCard is dereferenced without a test.
void Game::SetWorn(User& u, const std::string& key, int value) {
  if (key == "iconId" || key == "syogoId") {
    const char* kind = key == "iconId" ? "icon" : "syogo";
    // Adds one only when none is held, so repeating the request does not pile up copies.
    if (value != 0 && ItemCount(u.userId, kind, value) < 1) AddItem(u.userId, kind, value, 1);
    u.profile[key] = value;
    return;
  }
  if (key == "memberId") {
    u.profile[key] = value;
    return;
  }
  // Takes the held copy with the highest serial number; without a copy the result is empty or 0,
  // and a new card is added.
  auto held = db_.QueryInt("SELECT MAX(serial_no) FROM cards WHERE user_id=? AND card_id=?",
                           {u.userId, int64_t{value}});
  const int64_t serial = held && *held > 0 ? *held : AddCard(u.userId, value);
  const int deckId = u.profile.value("cardDeckId", 1);
  std::vector<int64_t> slots = DeckSlots(u.userId, deckId);
  // Guarantees five entries for the indexing below, also for a deck the player does not have yet.
  slots.resize(kDeckSlots, 0);
  const int rarityType = Content::RarityType(*content_.FindCard(value));
  // The first fitting slot wins. In a normal deck rarity type 5 goes to slot 2 (2 * 2 + 1) and
  // displaces the card there; in a secondary deck type 9 already fits slot 0.
  for (size_t k = 0; k < kDeckSlots; ++k)
    if (SlotFits(deckId, k, rarityType)) {
      // The card must not lie in two slots. In a secondary deck [7, 8, 9, 0, 0] with serial 9, the
      // old place is cleared and the result is [9, 8, 0, 0, 0].
      for (int64_t& s : slots)
        if (s == serial) s = 0;
      slots[k] = serial;
      break;
    }
  SaveDeck(u.userId, deckId, serial, slots);
}

json Game::AdminEvent(const json& body) {
  std::string name = body.value("name", "");
  auto event = AdminEvents().find(name);
  if (event == AdminEvents().end()) throw BadRequest{"unknown event \"" + name + "\""};
  // The event gets the whole body and reads its own fields from it, while AdminChange reads userId
  // from the same body.
  return AdminChange(body, [&](User& u) { return (this->*event->second.fire)(u, body); });
}

json Game::AdminIdolMessage(const json& body) {
  if (!body.contains("message") || !body["message"].is_string())
    throw BadRequest{"idolMessage takes {\"message\": TEXT, \"memberId\"?, \"goodCnt\"?}"};
  int64_t goods = body.value("goodCnt", int64_t{0});
  if (goods < 0 || goods > kCount) throw BadRequest{"goodCnt out of range"};
  return AdminChange(body, [&](User& u) {
    // Chosen inside the change because the fallback, the favourite member, is known only once the
    // player is loaded.
    int member = body.value("memberId", u.profile.value("memberId", 0));
    if (!content_.FindMember(member)) throw BadRequest{"no member " + std::to_string(member)};
    db_.Run(
        "INSERT INTO idol_messages(member_id, poster_id, message, post_dt, good_cnt) "
        "VALUES(?, 0, ?, ?, ?)",
        {int64_t{member}, body["message"].get<std::string>(), NowSec(), goods});
    // No other writer can insert between the two statements, so the highest id is that of the
    // message just posted.
    return json{
        {"messageId", db_.QueryInt("SELECT MAX(message_id) FROM idol_messages", {}).value_or(0)}};
  });
}

}  // namespace refserver
