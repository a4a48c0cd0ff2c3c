// The grand prix: the player's standing, the charm that keeps the points
// from dropping, and the grand-prix deck.
#include <algorithm>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

constexpr int kClasses = 7;
// Classes from this one down may not use a charm.
constexpr int kFirstClassWithoutItem = 5;
constexpr int64_t kMaxPoints = 999'999'999;
constexpr int64_t kMaxEndSec = 365 * 86400;

// The player's standing; a profile the admin route never touched is in the
// lowest class with no points, the event running for the content's time
// from the player's first look.
json& GrandPrixState(json& p, const json& table, int64_t now) {
  if (!p.contains("grandPrix") || !p["grandPrix"].is_object())
    p["grandPrix"] = {{"classType", kClasses},
                      {"totalGpPoint", 0},
                      {"classPt", 0},
                      {"ownRanking", 0},
                      {"endAt", now + table.at("endSec").get<int64_t>()}};
  return p["grandPrix"];
}

}  // namespace

json Game::GpInfo(json& p) const {
  const json& table = content_.Root().at("grandPrix");
  const int64_t now = NowSec();
  const json& state = GrandPrixState(p, table, now);
  const int classType = state.value("classType", kClasses);
  const json& next = table.at("nextClassPt");
  const int items = p.value("gpItemCnt", 0);
  return {{"title", table.at("title")},
          {"openDt", table.at("openDt")},
          {"ownRanking", state.value("ownRanking", 0)},
          {"totalGpPoint", state.value("totalGpPoint", 0)},
          {"noticeId", table.at("noticeId")},
          {"gpTokkoCardName", table.at("gpTokkoCardName")},
          {"classType", classType},
          {"cheeringMsg", table.at("cheeringMsg")},
          {"gpDecItemCnt", items},
          {"canUseGpDecItem", p.value("gpItemUntil", int64_t{0}) <= now},
          {"classPt", state.value("classPt", 0)},
          {"nextClassPt", next.at(static_cast<size_t>(classType - 1))},
          {"endGpEventRemainSec", std::max<int64_t>(0, state.value("endAt", now) - now)}};
}

json Game::useGpItem(Ctx& c) {
  json& p = c.user->profile;
  const json& table = content_.Root().at("grandPrix");
  const int64_t now = NowSec();
  const json& state = GrandPrixState(p, table, now);
  const int64_t left = state.value("endAt", now) - now;
  if (left <= 0) throw CommandFailure{1, "グランプリは終了しました。", 1};
  if (state.value("classType", kClasses) >= kFirstClassWithoutItem)
    throw CommandFailure{1, "このクラスでは「栄光のお守り」を使用できません。", 1};
  if (p.value("gpItemUntil", int64_t{0}) > now)
    throw CommandFailure{1, "「栄光のお守り」の効果中です。", 1};
  if (p.value("gpItemCnt", 0) < 1)
    throw CommandFailure{1, "グランプリアイテムを持っていません。", 1};
  p["gpItemCnt"] = p.value("gpItemCnt", 0) - 1;
  // The charm ends with the event at the latest.
  p["gpItemUntil"] = now + std::min(table.at("chargeSec").get<int64_t>(), left);
  return {{"gpInfo", GpInfo(p)}};
}

json Game::changeGpIdolCardDeckId(Ctx& c) {
  int deck = static_cast<int>(ReqInt(c.req, "setCardDeckId"));
  // Any deck of the player's, normal or second, that holds a card.
  if (!IsCardDeckId(deck) || DeckCards(c.user->userId, deck).empty())
    throw CommandFailure{1, "デッキが見つかりません。", 1};
  c.user->profile["gpCardDeckId"] = deck;
  return json::object();
}

json Game::AdminGrandPrix(User& u, const json& body) {
  const json& table = content_.Root().at("grandPrix");
  auto whole = [&](const char* key, int64_t min, int64_t max) -> std::optional<int64_t> {
    if (!body.contains(key)) return std::nullopt;
    if (!body[key].is_number_integer()) throw BadRequest{std::string(key) + " must be an integer"};
    const int64_t v = body[key].get<int64_t>();
    if (v < min || v > max)
      throw BadRequest{std::string(key) + " must lie in " + std::to_string(min) + ".." +
                       std::to_string(max)};
    return v;
  };
  // Every value is checked before any is written.
  const auto classType = whole("classType", 1, kClasses);
  const auto points = whole("totalGpPoint", 0, kMaxPoints);
  const auto classPt = whole("classPt", 0, kMaxPoints);
  const auto rank = whole("ownRanking", 0, kMaxPoints);
  const auto endSec = whole("endSec", 0, kMaxEndSec);
  if (body.contains("on") && !body["on"].is_boolean()) throw BadRequest{"on must be true or false"};
  if (body.contains("fillSecondDeck") && !body["fillSecondDeck"].is_boolean())
    throw BadRequest{"fillSecondDeck must be true or false"};

  const int64_t now = NowSec();
  json& state = GrandPrixState(u.profile, table, now);
  if (classType) state["classType"] = *classType;
  if (points) state["totalGpPoint"] = *points;
  if (classPt) state["classPt"] = *classPt;
  if (rank) state["ownRanking"] = *rank;
  if (endSec) state["endAt"] = now + *endSec;
  u.profile["needDispGp"] = body.value("on", true);
  if (body.value("fillSecondDeck", false) && DeckCards(u.userId, 102).empty()) {
    const auto first = DeckCards(u.userId, 101);
    if (!first.empty()) SaveDeck(u.userId, 102, first.front(), {first.front()});
  }
  return {{"grandPrix", state}};
}

}  // namespace refserver
