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
      return {{"lotteryInfo",
               {{"openDt", "開催中"},
                {"remainDayCnt", 3},
                {"holdLotteryCnt", p.value("lotteryTicket", 0)},
                {"maxLotteryCnt", 10},
                {"isTallying", false},
                {"noticeId", 7},
                {"isWinEffect", false},
                {"lotteryList", json::array()}}}};
    case 8:
      return {{"lockBoxInfo", LockBoxInfo(p)}};
    case 9:
      return {{"gpInfo", GpInfo(p, 9)}};
    case 10:
      return {{"highLowInfo", HighLowInfo(p)}};
    default:
      return json::object();
  }
}

json Game::getMultiSpecialEventInfo(Ctx& c) {
  ReqInt(c.req, "eventType");
  json list = json::array();
  for (int m : content_.MemberIds())
    list.push_back({{"memberId", m}, {"point", int64_t{1000} * m}});
  return {
      {"idol17thGen",
       {{"title", "新世代総選挙"},
        {"openDt", "開催中"},
        {"totalCntTitle", "総投票数"},
        {"totalCnt", int64_t{5000000000}},
        {"ownTotalCnt", 0},
        {"noticeId", 11},
        {"endMessage", ""},
        {"ranking", {{"rankingTitle", "中間発表"}, {"pointType", 1}, {"idol17thList", list}}}}}};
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
