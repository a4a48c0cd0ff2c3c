// Event information: the grand prix, lottery, challenge and special event (the
// minigames are in GameMinigames.cpp).
#include "Game.h"

namespace refserver {

using nlohmann::json;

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

}  // namespace refserver
