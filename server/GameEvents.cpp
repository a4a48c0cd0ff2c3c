// Notices, events, minigames, missions and presents.
#include <algorithm>
#include <sstream>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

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

json Game::GpInfo(const json& p, int noticeId) {
  return {{"title", "VELT36グランプリ"},
          {"openDt", "開催中"},
          {"ownRanking", 0},
          {"totalGpPoint", 0},
          {"noticeId", noticeId},
          {"gpTokkoCardName", ""},
          {"classType", 7},
          {"cheeringMsg", "がんばって！"},
          {"gpDecItemCnt", p.value("gpItemCnt", 0)},
          {"canUseGpDecItem", p.value("gpItemCnt", 0) > 0},
          {"classPt", 0},
          {"nextClassPt", 100},
          {"endGpEventRemainSec", 86400}};
}

json Game::LockBoxInfo(const json& p) {
  return {{"remainOpenSec", 86400},
          {"openDt", "開催中"},
          {"lockboxType", 1},
          {"noticeId", 8},
          {"getHoldEntryTicket", 0},
          {"openBoxCnt", p.value("openBoxCnt", 0)},
          {"canExchangeKey", false},
          {"presentCampainUrl", ""},
          {"keyList", json::array({{{"keyType", 1}, {"cnt", p.value("silverKey", 0)}},
                                   {{"keyType", 2}, {"cnt", p.value("goldKey", 0)}}})}};
}

json Game::getMstNotice(Ctx& c) {
  c.user->profile["lastNoticeId"] = 2;
  return {{"mstNoticeList", json::array({{{"noticeId", 2},
                                          {"title", "VELT36大富豪 サービス開始！"},
                                          {"body",
                                           "いつも遊んでいただきありがとうございます。\n毎日ログイ"
                                           "ンしてごほうびを受け取ってください。"},
                                          {"imageUrl", ""},
                                          {"postingBeginDt", DateText(NowSec() - 86400)}},
                                         {{"noticeId", 1},
                                          {"title", "メンテナンスのお知らせ"},
                                          {"body", "メンテナンスは終了しました。"},
                                          {"imageUrl", ""},
                                          {"postingBeginDt", DateText(NowSec() - 2 * 86400)}}})}};
}

json Game::getMstEventNotice(Ctx& c) {
  int eventId = static_cast<int>(ReqInt(c.req, "eventId"));
  return {{"mstEventNoticeList", json::array({{{"noticeId", eventId},
                                               {"title", "イベントのお知らせ"},
                                               {"body", "期間中に対戦してポイントを集めよう！"},
                                               {"imageUrl", ""},
                                               {"dispDt", "開催中"}}})}};
}

json Game::getMultiBasicEventInfo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "eventType"));
  json& p = c.user->profile;
  switch (type) {
    case 6:
      return {{"minChalleInfo",
               {{"title", "みんなでチャレンジ"},
                {"openDt", "開催中"},
                {"totalCntTitle", "みんなの対戦数"},
                {"totalCnt", 12345},
                {"ownTotalCnt",
                 p.value("records", json::object()).value("1", json::object()).value("playCnt", 0)},
                {"noticeId", 6},
                {"endMessage", ""},
                {"ranking", {{"pointType", 1}, {"top100List", json::array()}}}}}};
    case 7:
      return {{"lotteryInfo", LotteryInfo(p)}};
    case 8: {
      json info = LockBoxInfo(p);
      info["tryUseKeyCntList"] =
          json::array({{{"lockboxType", 1},
                        {"silverKeyCntList", json::array({{{"cnt", 1}}, {{"cnt", 5}}})},
                        {"goldKeyCntList", json::array({{{"cnt", 1}}})}}});
      return {{"lockBoxInfo", info}};
    }
    case 9:
      return {{"gpInfo", GpInfo(p, 9)}};
    case 10:
      return {{"highLowInfo",
               {{"openDt", "開催中"},
                {"noticeId", 10},
                {"chipCnt", p.value("chipCnt", 10)},
                {"consecutiveWinCnt", p.value("hlStreak", 0)},
                {"payBackCnt", p.value("hlPot", 0)}}}};
    default:
      return json::object();
  }
}

json Game::getMultiSpecialEventInfo(Ctx& c) {
  ReqInt(c.req, "eventType");
  const json& p = c.user->profile;
  const json& variants = content_.Root().at("specialEvents");
  const std::string variant = p.value("specialEvent", std::string("ranked"));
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
    u.profile.erase("specialEvent");
    u.profile["needDispIdol17thGen"] = false;
  } else {
    throw BadRequest{"special takes the variant ranked, ended, noRanking or off"};
  }
  return {{"variant", variant}};
}

json Game::getPictureMatchInfo(Ctx& c) {
  json& p = c.user->profile;
  if (!p.contains("picture")) {
    json board = json::array();
    static const int rewards[8][3] = {{20, 0, 100}, {20, 0, 300}, {10, 0, 1},   {65, 507, 5},
                                      {11, 0, 1},   {20, 0, 500}, {60, 102, 1}, {74, 0, 1}};
    std::vector<int> cells;
    for (int k = 0; k < 8; ++k)
      cells.insert(cells.end(), {k, k});
    for (size_t i = cells.size(); i > 1; --i)
      std::swap(cells[i - 1], cells[Rand() % i]);
    for (int k : cells)
      board.push_back({{"r", json::array({rewards[k][0], rewards[k][1], rewards[k][2]})},
                       {"open", false},
                       {"matched", false}});
    p["picture"] = board;
  }
  json list = json::array();
  for (const auto& cell : p["picture"]) {
    bool open = cell.value("open", false);
    list.push_back({{"rewardType", open ? cell["r"][0].get<int>() : 0},
                    {"rewardId", open ? cell["r"][1].get<int>() : 0},
                    {"rewardCnt", open ? cell["r"][2].get<int>() : 0},
                    {"dispType", cell.value("matched", false) ? 2 : (open ? 1 : 0)}});
  }
  return {{"remainDayCnt", 3},
          {"noticeId", 12},
          {"remainOpenCnt", p.value("remainOpenCnt", 3)},
          {"pictureCardList", list}};
}

json Game::openPictureMatchCard(Ctx& c) {
  int idx = static_cast<int>(ReqInt(c.req, "idx"));
  json& p = c.user->profile;
  getPictureMatchInfo(c);
  json& board = p["picture"];
  if (idx < 0 || idx >= static_cast<int>(board.size())) throw BadRequest{"idx"};
  if (p.value("remainOpenCnt", 3) < 1) throw CommandFailure{1, "今日はもうめくれません。", 1};
  json& cell = board[static_cast<size_t>(idx)];
  if (cell.value("open", false)) throw CommandFailure{1, "そのカードはすでにめくられています。", 1};
  cell["open"] = true;
  p["remainOpenCnt"] = p.value("remainOpenCnt", 3) - 1;
  json reward = {{"rewardType", 0}, {"rewardId", 0}, {"rewardCnt", 0}, {"discription", ""}};
  for (auto& other : board) {
    if (&other == &cell || !other.value("open", false) || other.value("matched", false)) continue;
    if (other["r"] == cell["r"]) {
      other["matched"] = true;
      cell["matched"] = true;
      GiveReward(*c.user, cell["r"][0], cell["r"][1], cell["r"][2]);
      reward = {{"rewardType", cell["r"][0]},
                {"rewardId", cell["r"][1]},
                {"rewardCnt", cell["r"][2]},
                {"discription", "ペアがそろいました！"}};
      break;
    }
  }
  json info = getPictureMatchInfo(c);
  info["matchingReward"] = reward;
  return info;
}

json Game::openLockbox(Ctx& c) {
  int keyType = static_cast<int>(ReqInt(c.req, "keyType"));
  int keyCnt = static_cast<int>(ReqInt(c.req, "keyCnt"));
  json& p = c.user->profile;
  const char* key = keyType == 1 ? "silverKey" : "goldKey";
  if (keyCnt < 1 || p.value(key, 0) < keyCnt) throw CommandFailure{1, "カギが足りません。", 1};
  p[key] = p.value(key, 0) - keyCnt;
  bool success = static_cast<int>(Rand() % 100) < std::min(100, keyCnt * (keyType == 1 ? 20 : 50));
  json rewards = json::array();
  if (success) {
    p["openBoxCnt"] = p.value("openBoxCnt", 0) + 1;
    GiveReward(*c.user, 20, 0, 1000);
    rewards.push_back(
        {{"rewardType", 20}, {"rewardId", 0}, {"rewardCnt", 1000}, {"discription", "コイン"}});
  }
  return {{"isSuccessOpen", success}, {"rewardList", rewards}, {"lockBoxInfo", LockBoxInfo(p)}};
}

json Game::selectHighLow(Ctx& c) {
  int bet = static_cast<int>(ReqInt(c.req, "betCnt"));
  int select = static_cast<int>(ReqInt(c.req, "selectType"));
  if (select != 1 && select != 2) throw BadRequest{"selectType"};
  json& p = c.user->profile;
  int chips = p.value("chipCnt", 10);
  int pot = p.value("hlPot", 0);
  if (bet > 0) {
    if (bet > chips) throw CommandFailure{1, "チップが足りません。", 1};
    p["chipCnt"] = chips - bet;
    pot = bet;
  } else if (pot == 0) {
    throw CommandFailure{1, "チップを賭けてください。", 1};
  }
  int current = p.value("hlCard", 7);
  int next = 1 + static_cast<int>(Rand() % 13);
  bool win = select == 1 ? next > current : next < current;
  p["hlCard"] = next;
  if (win) {
    p["hlPot"] = std::min(pot * 2, 1000000);
    p["hlStreak"] = p.value("hlStreak", 0) + 1;
  } else {
    p["hlPot"] = 0;
    p["hlStreak"] = 0;
  }
  return {{"isSuccess", win},
          {"resultCardId", 100 + next},
          {"highLowInfo",
           {{"openDt", "開催中"},
            {"noticeId", 10},
            {"chipCnt", p.value("chipCnt", 0)},
            {"consecutiveWinCnt", p.value("hlStreak", 0)},
            {"payBackCnt", p.value("hlPot", 0)}}}};
}

json Game::payBackHighLow(Ctx& c) {
  json& p = c.user->profile;
  p["chipCnt"] = p.value("chipCnt", 0) + p.value("hlPot", 0);
  p["hlPot"] = 0;
  p["hlStreak"] = 0;
  return {{"highLowInfo",
           {{"openDt", "開催中"},
            {"noticeId", 10},
            {"chipCnt", p.value("chipCnt", 0)},
            {"consecutiveWinCnt", 0},
            {"payBackCnt", 0}}}};
}

json Game::getMissionInfo(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "type"));
  if (type != 1 && type != 2) throw BadRequest{"type"};
  return {{"mstMissionEventList", json::array()}};
}

json Game::receiveMissionReward(Ctx& c) {
  std::vector<int64_t> ids = Ids(ReqString(c.req, "missionIds", ""));
  for (int64_t seq : Ids(ReqString(c.req, "missionSeqs", "")))
    ids.push_back(seq % 1000);
  Ids(ReqString(c.req, "eventMissionIds", ""));
  json& p = c.user->profile;
  int received = 0;
  for (int64_t id : ids) {
    for (const auto& m : content_.List("missions")) {
      if (m.value("id", 0) != id) continue;
      json& s = p["missions"][std::to_string(id)];
      if (!s.is_object() || s.value("status", 0) != 1) continue;
      s["status"] = 2;
      json r = m.value("reward", json::array({0, 0, 0}));
      if (r.size() == 3) GiveReward(*c.user, r[0], r[1], r[2]);
      ++received;
    }
  }
  if (received == 0 && !ids.empty())
    throw CommandFailure{1, "受け取れるミッション報酬がありません。", 1};
  return json::object();
}

json Game::getPresentBoxInfo(Ctx& c) {
  ReqInt(c.req, "presentSeq", 0);
  return {{"userPresentBoxList", Presents(c.user->userId, 1)},
          {"userFriendPresentBoxList", Presents(c.user->userId, 2)}};
}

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
  for (const auto& r : rows) {
    int type = static_cast<int>(Db::Int(r[1]));
    syogo |= type == 50;
    GiveReward(*c.user, type, static_cast<int>(Db::Int(r[2])), static_cast<int>(Db::Int(r[3])));
    db_.Run("UPDATE presents SET received=1 WHERE present_seq=?", {Db::Int(r[0])});
  }
  return {{"resultMsg", std::to_string(rows.size()) + "件のプレゼントを受け取りました。"},
          {"isDispSyogoDialog", syogo},
          {"coinChangeHeartCnt", 0},
          {"userPresentBoxList", Presents(c.user->userId, 1)},
          {"userFriendPresentBoxList", Presents(c.user->userId, 2)},
          {"cardLevelUpInfoList", json::array()}};
}

}  // namespace refserver
