// Missions: the weekly and regular lists, claims, and the admin event that
// sets a player's progress.
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Splits on '|' and skips empty parts, so "" gives an empty list and "3||5" gives 3 and 5. A part
// that is no number, or one too large for 64 bits, makes std::stoll throw, which becomes a
// BadRequest.
std::vector<int64_t> Ids(const std::string& text) {
  std::vector<int64_t> ids;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, '|')) {
    try {
      if (!part.empty()) ids.push_back(std::stoll(part));
    } catch (...) {
      throw BadRequest{"ids"};
    }
  }
  return ids;
}

}  // namespace

// Points at the rows inside content_'s lists instead of copying them, so the pointers must not
// outlive a change to those lists.
std::vector<const json*> Game::MissionRows() const {
  std::vector<const json*> rows;
  for (const char* table : {"missions", "extraMissions"})
    for (const auto& m : content_.List(table))
      rows.push_back(&m);
  return rows;
}

// Week 2900 and mission 12 give 2900000000012. The week is widened before the multiplication
// because an int would overflow from week 3 on.
int64_t Game::WeeklySeq(int week, int missionId) {
  return int64_t{week} * 1'000'000'000 + missionId;
}

json Game::getMissionInfo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "type"));
  if (type != 1 && type != 2) throw BadRequest{"type"};
  return {{"mstMissionEventList", json::array()}};
}

// Regular missions by id, weekly ones by this week's sequence, looked up in
// the list (an unknown or an earlier week's sequence claims nothing).
json Game::receiveMissionReward(Ctx& c) {
  // The nine hours move the day boundary to midnight in Japan. Since 1 January 1970 was a
  // Thursday, the number goes up at 00:00 on Thursdays, Japan time.
  const int week = static_cast<int>((NowSec() + 9 * 3600) / (7 * 86400));
  std::vector<int64_t> ids;
  for (int64_t id : Ids(ReqString(c.req, "missionIds", ""))) {
    for (const json* m : MissionRows())
      if (m->value("id", 0) == id && m->value("type", 1) != 2) ids.push_back(id);
  }
  for (int64_t seq : Ids(ReqString(c.req, "missionSeqs", ""))) {
    // A matching sequence is turned back into the plain mission id, so the loop below treats both
    // kinds alike.
    for (const json* m : MissionRows())
      if (m->value("type", 1) == 2 && WeeklySeq(week, m->value("id", 0)) == seq)
        ids.push_back(m->value("id", 0));
  }
  // The result is dropped; the call only rejects text that doesn't parse.
  Ids(ReqString(c.req, "eventMissionIds", ""));
  json& p = c.user->profile;
  int received = 0;
  for (int64_t id : ids) {
    for (const json* row : MissionRows()) {
      const json& m = *row;
      if (m.value("id", 0) != id) continue;
      json& s = p["missions"][std::to_string(id)];
      // Status 1 is claimable and 2 is claimed. A mission without state reads as null here and is
      // skipped, and an id sent twice pays once, as the second pass finds status 2.
      if (!s.is_object() || s.value("status", 0) != 1) continue;
      s["status"] = 2;
      json r = m.value("reward", json::array({0, 0, 0}));
      if (r.size() == 3) GiveReward(*c.user, r[0], r[1], r[2]);
      ++received;
    }
  }
  // Naming no missions is a success with nothing received; naming some of which none is claimable
  // is an error.
  const bool asked =
      !ReqString(c.req, "missionIds", "").empty() || !ReqString(c.req, "missionSeqs", "").empty();
  if (received == 0 && asked) throw CommandFailure{1, "受け取れるミッション報酬がありません。", 1};
  return json::object();
}

// The "missions" admin event: {"claimable": [ids], "claimed": [ids],
// "progress": {"id": n}}; a claimable mission's progress is its target.
json Game::AdminMissions(User& u, const json& body) {
  auto list = [&](const char* key) {
    std::vector<int> ids;
    if (!body.contains(key)) return ids;
    if (!body[key].is_array()) throw BadRequest{std::string(key) + " must be a list of ids"};
    for (const auto& v : body[key]) {
      if (!v.is_number_integer()) throw BadRequest{std::string(key) + " must be a list of ids"};
      ids.push_back(v.get<int>());
    }
    return ids;
  };
  // Besides giving the first parameter as the target (1 if there is none), this throws for an
  // unknown id, so it doubles as the check that a mission exists.
  auto target = [&](int id) {
    for (const json* m : MissionRows()) {
      if (m->value("id", 0) != id) continue;
      json params = m->value("params", json::array({1}));
      return params.empty() ? 1 : params[0].get<int>();
    }
    throw BadRequest{"no mission " + std::to_string(id)};
  };
  json& state = u.profile["missions"];
  if (!state.is_object()) state = json::object();
  // The order decides when an id is in several lists: "claimed" overwrites "claimable", and
  // "progress" overwrites both and sets status 0.
  for (int id : list("claimable"))
    state[std::to_string(id)] = {{"status", 1}, {"progress", target(id)}};
  for (int id : list("claimed"))
    state[std::to_string(id)] = {{"status", 2}, {"progress", target(id)}};
  if (body.contains("progress")) {
    if (!body["progress"].is_object()) throw BadRequest{"progress must map ids to counts"};
    for (const auto& [key, v] : body["progress"].items()) {
      if (!v.is_number_integer() || v.get<int64_t>() < 0)
        throw BadRequest{"progress must map ids to counts"};
      // Called only to reject an unknown id; the target itself isn't needed.
      target(std::stoi(key));
      state[key] = {{"status", 0}, {"progress", v.get<int>()}};
    }
  }
  return {{"missions", state}};
}

}  // namespace refserver
