// Event information: the lottery, challenge and special event (the grand prix
// is in GameGrandPrix.cpp, the minigames in GameMinigames.cpp).
#include "Game.h"

namespace refserver {

using nlohmann::json;

// Answers with a single section whose key depends on the event type. A type not handled here gets
// an empty object and no error.
json Game::getMultiBasicEventInfo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "eventType"));
  json& p = c.user->profile;
  switch (type) {
    case 6:
      return {{"minChalleInfo", ChallengeInfo(*c.user)}};
    case 7:
      return {{"lotteryInfo", LotteryInfo(p)}};
    case 8:
      return {{"lockBoxInfo", LockBoxInfo(p)}};
    case 9:
      return {{"gpInfo", GpInfo(p)}};
    case 10:
      return {{"highLowInfo", HighLowInfo(p)}};
    default:
      return json::object();
  }
}

json Game::getMultiSpecialEventInfo(Ctx& c) {
  // The value is not used: the reply is the same whatever event type is sent.
  ReqInt(c.req, "eventType");
  const json& p = c.user->profile;
  const json& variants = content_.Root().at("specialEvents");
  const std::string variant = p.value("specialEvent", std::string("ranked"));
  // A copy, so that adding the player's count does not alter the shared content. A variant the
  // content lacks is replaced by "ranked", which must exist there.
  json event = variants.contains(variant) ? variants[variant] : variants["ranked"];
  // The player's own count is the number of matches played.
  event["ownTotalCnt"] =
      p.value("records", json::object()).value("1", json::object()).value("playCnt", 0);
  return {{"idol17thGen", event}};
}

json Game::AdminSpecialEvent(User& u, const json& body) {
  const std::string variant = body.value("variant", std::string("ranked"));
  if (variant == "ranked" || variant == "ended" || variant == "noRanking") {
    u.profile["specialEvent"] = variant;
    u.profile["needDispIdol17thGen"] = true;
  } else if (variant == "off") {
    // getMultiSpecialEventInfo reads a missing key as "ranked", so the event still has data when
    // off; only the flag below records that it is not to be displayed.
    u.profile.erase("specialEvent");
    u.profile["needDispIdol17thGen"] = false;
  } else {
    throw BadRequest{"special takes the variant ranked, ended, noRanking or off"};
  }
  return {{"variant", variant}};
}

}  // namespace refserver
