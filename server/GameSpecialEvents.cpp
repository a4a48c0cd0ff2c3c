// The lottery: its phases, the tickets a player collects and the draw.
#include <algorithm>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Returns a reference into the profile, so changes made through it are kept there. A missing or
// non-object entry is first set to phase off with no tickets.
json& LotteryState(json& p) {
  if (!p.contains("lottery") || !p["lottery"].is_object())
    p["lottery"] = {{"phase", "off"}, {"tickets", json::array()}};
  return p["lottery"];
}

}  // namespace

json Game::LotteryInfo(json& p) const {
  const json& table = content_.Root().at("lottery");
  json& state = LotteryState(p);
  const std::string phase = state.value("phase", std::string("off"));
  const bool result = phase == "result";
  const json& winning = table.at("winning");
  json list = json::array();
  for (const auto& no : state["tickets"]) {
    // A match is worked out in each phase but reported only in the result phase; until then isWin
    // is false even for a winning number.
    const bool win = std::find(winning.begin(), winning.end(), no) != winning.end();
    list.push_back({{"lotteryId", no}, {"isWin", result && win}});
  }
  return {{"openDt", table.at("openDt")},
          {"remainDayCnt",
           phase == "ticket" || phase == "off" ? table.at("remainDayCnt").get<int>() : 0},
          {"holdLotteryCnt", list.size()},
          {"maxLotteryCnt", table.at("maxLotteryCnt")},
          {"isTallying", phase == "tallying"},
          {"noticeId", table.at("noticeId")},
          {"isWinEffect", result},
          {"lotteryList", list}};
}

int Game::GiveLotteryTicket(json& p) const {
  const json& table = content_.Root().at("lottery");
  json& state = LotteryState(p);
  if (state.value("phase", std::string("off")) != "ticket") return 0;
  json& tickets = state["tickets"];
  const json& numbers = table.at("ticketNumbers");
  // Tickets are dealt in the order of the content's numbers: a player holding 2 gets numbers[2].
  // The smaller of the two limits applies, so a maximum of 5 with 3 numbers stops at 3 and never
  // reads past the list.
  const size_t max = std::min<size_t>(table.at("maxLotteryCnt").get<size_t>(), numbers.size());
  if (tickets.size() >= max) return 0;
  tickets.push_back(numbers[tickets.size()]);
  return 1;
}

json Game::AdminLottery(User& u, const json& body) {
  const std::string phase = body.value("phase", std::string("ticket"));
  if (phase != "ticket" && phase != "tallying" && phase != "result" && phase != "off")
    throw BadRequest{"lottery takes the phase ticket, tallying, result or off"};
  // Both inputs are checked before the profile is touched.
  if (body.contains("tickets") && !body["tickets"].is_number_integer())
    throw BadRequest{"tickets must be an integer"};
  json& state = LotteryState(u.profile);
  state["phase"] = phase;
  u.profile["needDispLottery"] = phase != "off";
  // Tickets dealt as matches would, in the ticket phase's rule.
  const int64_t deal = body.value("tickets", int64_t{0});
  // GiveLotteryTicket deals only in the ticket phase, so that phase is set for the loop and the
  // requested one put back afterwards. Asking for 10 with room for 3 deals 3, as the first 0 ends
  // the loop.
  if (deal > 0) {
    state["phase"] = "ticket";
    for (int64_t i = 0; i < deal && GiveLotteryTicket(u.profile) > 0; ++i) {
    }
    state["phase"] = phase;
  }
  return {{"phase", phase}, {"holdLotteryCnt", state["tickets"].size()}};
}

}  // namespace refserver
