// The present box: the player's presents, taken one by one or a tab at a time.
#include <string>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// Hearts a player may hold: 5 regenerating and 99 extra.
constexpr int64_t kMaxHeart = 104;
constexpr int kHeart = 11;
constexpr int kCard = 30;

}  // namespace

json Game::getPresentBoxInfo(Ctx& c) {
  ReqInt(c.req, "presentSeq", 0);
  return {{"userPresentBoxList", Presents(c.user->userId, 1)},
          {"userFriendPresentBoxList", Presents(c.user->userId, 2)}};
}

// One present, or every present of a tab. A heart present that would take
// the player past the heart limit is refused when taken alone and left in
// the box by a bulk take; a card present reports its card as new.
json Game::receivePresentBox(Ctx& c) {
  int box = static_cast<int>(ReqInt(c.req, "presentBoxType"));
  bool bulk = ReqBool(c.req, "isBulk", false);
  int64_t seq = ReqInt(c.req, "presentSeq", 0);
  if (box != 1 && box != 2) throw BadRequest{"presentBoxType"};
  auto rows = bulk ? db_.Query(
                         "SELECT present_seq, reward_type, reward_id, reward_cnt FROM presents "
                         "WHERE user_id=? AND box_type=? AND received=0 ORDER BY present_seq",
                         {c.user->userId, int64_t{box}})
                   : db_.Query(
                         "SELECT present_seq, reward_type, reward_id, reward_cnt FROM presents "
                         "WHERE user_id=? AND box_type=? AND received=0 AND present_seq=?",
                         {c.user->userId, int64_t{box}, seq});
  if (rows.empty()) throw CommandFailure{1, "受け取れるプレゼントがありません。", 1};
  bool syogo = false;
  int taken = 0;
  json levelUps = json::array();
  for (const auto& r : rows) {
    const int type = static_cast<int>(Db::Int(r[1]));
    const int id = static_cast<int>(Db::Int(r[2]));
    const int cnt = static_cast<int>(Db::Int(r[3]));
    if (type == kHeart) {
      RefreshTimers(*c.user);
      const int64_t heart = c.user->profile.value("heart", int64_t{0});
      if (heart + cnt > kMaxHeart) {
        if (bulk) continue;
        throw CommandFailure{1, "ハート所持上限を超えるため受け取ることができません。", 0};
      }
    }
    syogo |= type == 50;
    GiveReward(*c.user, type, id, cnt);
    if (type == kCard)
      levelUps.push_back({{"cardId", id},
                          {"isNew", true},
                          {"cardLevelUpList", json::array({{{"level", 1},
                                                            {"exp", 0},
                                                            {"maxExp", 50},
                                                            {"suicidePctg", 0},
                                                            {"boostStatus", 0}}})},
                          {"evolveCardInfo", nullptr}});
    db_.Run("UPDATE presents SET received=1 WHERE present_seq=?", {Db::Int(r[0])});
    ++taken;
  }
  if (taken == 0)
    throw CommandFailure{1, "ハート所持上限を超えるため受け取ることができません。", 0};
  return {{"resultMsg", std::to_string(taken) + "件のプレゼントを受け取りました。"},
          {"isDispSyogoDialog", syogo},
          {"coinChangeHeartCnt", 0},
          {"userPresentBoxList", Presents(c.user->userId, 1)},
          {"userFriendPresentBoxList", Presents(c.user->userId, 2)},
          {"cardLevelUpInfoList", levelUps}};
}

// The "presents" admin event: adds presents to the player's box. Body
// {"normal": N, "friend": N, "hearts": N, "cards": N, "titles": N} (each
// optional): N coin presents, N friend hearts, N heart presents of 3, N card
// presents (the starter cards in turn), N title presents.
json Game::AdminPresents(User& u, const json& body) {
  auto count = [&](const char* key) {
    if (!body.contains(key)) return 0;
    if (!body[key].is_number_integer() || body[key].get<int64_t>() < 0 ||
        body[key].get<int64_t>() > 500)
      throw BadRequest{std::string(key) + " must be a count within 0..500"};
    return body[key].get<int>();
  };
  const int normal = count("normal"), friends = count("friend"), hearts = count("hearts"),
            cards = count("cards"), titles = count("titles");
  for (int i = 0; i < normal; ++i)
    AddPresent(u.userId, 1, 20, 0, 100 + i, "コイン " + std::to_string(i + 1),
               "運営からのプレゼントです。");
  for (int i = 0; i < friends; ++i)
    AddPresent(u.userId, 2, kHeart, 0, 1, "フレンド " + std::to_string(i + 1) + "さんから",
               "ハートのプレゼントです。");
  for (int i = 0; i < hearts; ++i)
    AddPresent(u.userId, 1, kHeart, 0, 3, "ハート 3", "ハートのプレゼントです。");
  std::vector<int> cardIds;
  for (int m : content_.MemberIds()) {
    for (int id : content_.CardIdsOf(m)) {
      cardIds.push_back(id);
      break;
    }
  }
  for (int i = 0; i < cards && !cardIds.empty(); ++i) {
    const int id = cardIds[static_cast<std::size_t>(i) % cardIds.size()];
    AddPresent(u.userId, 1, kCard, id, 1, "カード", "新しいカードのプレゼントです。");
  }
  for (int i = 0; i < titles; ++i)
    AddPresent(u.userId, 1, 50, 2, 1, "称号", "称号のプレゼントです。");
  return {{"normal", normal},
          {"friend", friends},
          {"hearts", hearts},
          {"cards", cards},
          {"titles", titles}};
}

}  // namespace refserver
