// Match commands: beginSingleGame, endSingleGame, getMultiOpenInfo,
// useGbtItem, getMultiServerInfo, useGpItem, changeGpIdolCardDeckId.
#include <gtest/gtest.h>

#include <array>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/beginSingleGame.h"
#include "api/protocol/changeGpIdolCardDeckId.h"
#include "api/protocol/endSingleGame.h"
#include "api/protocol/getMultiOpenInfo.h"
#include "api/protocol/getMultiServerInfo.h"
#include "api/protocol/useGbtItem.h"
#include "api/protocol/useGpItem.h"
#include "data/model/userData.h"
#include "match/GameResult.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;
using Param = mallowfen::daifugo::EndSingleGameParam;

class MatchCommandsTest : public apitest::ProtocolFixture {};

TEST_F(MatchCommandsTest, Requests) {
  // beginSingleGame gets no such argument; it reads this total when the request is made and sends
  // it unscaled as issuiryoku 1525. It therefore has to be set before CheckRequests runs.
  GameData::Instance().totalPctg = 1525;
  Param seats;
  // The counters get the distinct values 1 to 8, so that two swapped keys would change the request
  // text.
  seats.suitShibariCnt = 1;
  seats.numberShibariCnt = 2;
  seats.gekiShibariCnt = 3;
  seats.kaidanCnt = 4;
  seats.hachigiriCnt = 5;
  seats.kakumeiCnt = 6;
  seats.kakumeiGaeshiCnt = 7;
  seats.spade3Cnt = 8;
  // Rankings are written in the order of these calls and are not sorted by rank: 2, 1, 4, 3 stays
  // so in the request.
  seats.AddSeatRanking(2, false);
  seats.AddSeatRanking(1, false);
  seats.AddSeatRanking(4, true);
  seats.AddSeatRanking(3, false);
  Param glowsticks;
  // Uses are summed per id: 7 twice and 9 once become two entries with cnt 2 and 1. No ranking is
  // added here, which makes seatRankingList null, while a result without used items sends an empty
  // consumeCyalumeList.
  glowsticks.UseCyalume(7);
  glowsticks.UseCyalume(7);
  glowsticks.UseCyalume(9);
  // This is 2^53 + 1, the first positive integer a double cannot hold. If the id passed through a
  // double it would come out as 9007199254740992 and the text comparison would fail.
  const int64_t tx = 9007199254740993LL;
  // With a null result endSingleGame sends just the transaction id and the retry flag; with one it
  // adds the rankings, counters and used items. beginSingleGame also writes tsumikomiId and
  // seatIndex as 0, which are not among its arguments.
  apitest::CheckRequests({
      {"beginSingleGame", [] { return Make<beginSingleGame>(3, 11, 12, 4, 2, true); },
       R"("heartCnt":3,"coinUpTicketId":11,"cardExpUpTicketId":12,"spoofingType":4,"cardDeckId":2,)"
       R"("isRetry":true,"issuiryoku":1525,"tsumikomiId":0,"seatIndex":0)"},
      {"endSingleGame", [&] { return Make<endSingleGame>(tx, false, nullptr); },
       R"("gameTransactionId":9007199254740993,"isRetry":false)"},
      {"endSingleGame", [&] { return Make<endSingleGame>(tx, true, &seats); },
       R"("gameTransactionId":9007199254740993,"isRetry":true,"seatRankingList":[)"
       R"({"ranking":2,"isHansokuAgari":false},{"ranking":1,"isHansokuAgari":false},)"
       R"({"ranking":4,"isHansokuAgari":true},{"ranking":3,"isHansokuAgari":false}],)"
       R"("suitShibariCnt":1,"numberShibariCnt":2,"gekiShibariCnt":3,"kaidanCnt":4,"hachigiriCnt":5,)"
       R"("kakumeiCnt":6,"kakumeiGaeshiCnt":7,"spade3Cnt":8,"consumeCyalumeList":[])"},
      {"endSingleGame", [&] { return Make<endSingleGame>(tx, false, &glowsticks); },
       R"("gameTransactionId":9007199254740993,"isRetry":false,"seatRankingList":null,)"
       R"("suitShibariCnt":0,"numberShibariCnt":0,"gekiShibariCnt":0,"kaidanCnt":0,"hachigiriCnt":0,)"
       R"("kakumeiCnt":0,"kakumeiGaeshiCnt":0,"spade3Cnt":0,)"
       R"("consumeCyalumeList":[{"cyalumeId":7,"cnt":2},{"cyalumeId":9,"cnt":1}])"},
      {"getMultiOpenInfo", [] { return Make<getMultiOpenInfo>(); }, ""},
      {"useGbtItem", [] { return Make<useGbtItem>(); }, ""},
      {"getMultiServerInfo", [] { return Make<getMultiServerInfo>(2); }, R"("matchingType":2)"},
      {"useGpItem", [] { return Make<useGpItem>(); }, ""},
      {"changeGpIdolCardDeckId", [] { return Make<changeGpIdolCardDeckId>(5); },
       R"("setCardDeckId":5)"},
  });
}

TEST_F(MatchCommandsTest, BeginSingleGameReadsTheFourSeatsInOrder) {
  beginSingleGame m;
  // The first seat has every field this test reads; the later ones have few, so the parse has to
  // cope with seats that leave fields out.
  ASSERT_TRUE(m.Parse(Json(
      R"({"gameTransactionId":9007199254740993,"timeBonusFlg":true,"guideMemberId":6,"seatList":[)"
      R"({"playerId":1,"cardId":10101,"iconId":5,"syogoId":8,"syogoCnt":2,"userType":1,"playerRank":30,)"
      R"("playerName":"\u307F\u304B","issuiRyoku":125,"fugoType":4,"spoofingType":1,"deck":"101,102"},)"
      R"({"playerId":2},{"playerId":3},{"playerId":4,"issuiRyoku":7}],)"
      R"("userData":{"playerName":"Me"}})")));
  EXPECT_EQ(m.gameTransactionId, 9007199254740993LL);
  EXPECT_TRUE(m.timeBonusFlg);
  EXPECT_EQ(m.guideMemberId, 6);
  ASSERT_TRUE(m.memberInfoList);
  ASSERT_EQ(m.memberInfoList->size(), 4u);
  const auto& s = *(*m.memberInfoList)[0];
  EXPECT_EQ(s.playerId, 1);
  EXPECT_EQ(s.cardId, 10101);
  EXPECT_EQ(s.iconId, 5);
  EXPECT_EQ(s.syogoId, 8);
  EXPECT_EQ(s.syogoCnt, 2);
  EXPECT_EQ(s.userType, 1);
  EXPECT_EQ(s.playerRank, 30);
  EXPECT_EQ(s.playerName, "みか");
  // The server sends tenths: 125 becomes 12.5. The request above goes the other way without any
  // scaling, so the two units must not be mixed up.
  EXPECT_FLOAT_EQ(s.issuiRyoku, 12.5f);
  EXPECT_EQ(s.fugoType, 4);
  EXPECT_EQ(s.spoofingType, 1);
  EXPECT_EQ(s.deck, "101,102");
  // The list keeps the reply's order, so an index into it is the seat's position.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ((*m.memberInfoList)[i]->playerId, i + 1);
  // A value below ten must keep its fraction: 7 gives 0.7, where integer division would give 0.
  // Since 0.7 has no exact float form, the comparison allows for rounding.
  EXPECT_FLOAT_EQ((*m.memberInfoList)[3]->issuiRyoku, 0.7f);
  // The user data in the reply does not stay in the command; it ends up in GameData.
  EXPECT_EQ(GameData::Instance()._userData->playerName, "Me");
}

TEST_F(MatchCommandsTest, FailedBeginSingleGameKeepsTheConstructionValues) {
  beginSingleGame m;
  // resultType 1 makes Parse return false before anything else is taken over, even though the
  // reply has an id and a seat. A caller that ignores the return value finds id 0 and a null list.
  EXPECT_FALSE(m.Parse(Json(R"({"resultType":1,"gameTransactionId":5,"seatList":[{}]})")));
  EXPECT_EQ(m.gameTransactionId, 0);
  EXPECT_FALSE(m.memberInfoList);
}

// The match screen reads the result the reply carries, parsed once here; a
// failed reply carries none.
TEST_F(MatchCommandsTest, EndSingleGameCarriesItsMatchResult) {
  endSingleGame m;
  ASSERT_TRUE(m.Parse(Json(R"({"ranking1stIndex":2,"ranking2ndIndex":0,"ranking3rdIndex":3,)"
                           R"("ranking4thIndex":1,"friendApplyFlg2nd":11,"timeBonusFactor":3})")));
  ASSERT_TRUE(m.gameResult);
  // The array is ordered by place and holds seat indexes: ranking1stIndex 2 puts seat 2 in slot 0,
  // and ranking4thIndex 1 puts seat 1 in slot 3.
  EXPECT_EQ(m.gameResult->seatIndexes, (std::array<int, 4>{2, 0, 3, 1}));
  // Slots count from zero, so the flag for second place lands in slot 1.
  EXPECT_EQ(m.gameResult->friendState[1], 11);
  EXPECT_EQ(m.gameResult->timeBonusFactor, 3);
  // The same object is parsed again on purpose: it still holds the first result, and the failed
  // reply has to drop it, so an old result is not mistaken for the new one.
  EXPECT_FALSE(m.Parse(Json(R"({"resultType":2,"resultCode":9,"ranking1stIndex":2})")));
  EXPECT_FALSE(m.gameResult);
}

TEST_F(MatchCommandsTest, OnlineOpenInfoAndTheWatchDifferOnlyInTheBetDefault) {
  getMultiOpenInfo open;
  ASSERT_TRUE(open.Parse(Json(R"({"isOpen":true,"serverIp":"10.0.0.1","isPlaying":false})")));
  // The reply has no heartBetCnt, so the default applies: 3 here, but 2 for useGbtItem below.
  EXPECT_EQ(open.heartBetCnt, 3);
  EXPECT_TRUE(open.isOpen);
  EXPECT_FALSE(open.isPlaying);
  // The address in the reply is not taken over while isPlaying is false. The watch reply below
  // leaves isPlaying out, with the same outcome.
  EXPECT_EQ(open.multiServerIp, "");
  EXPECT_EQ(open.multiServerPort, 0);
  useGbtItem watch;
  ASSERT_TRUE(watch.Parse(Json(R"({"isOpen":true,"serverIp":"10.0.0.1"})")));
  EXPECT_EQ(watch.heartBetCnt, 2);
  EXPECT_EQ(watch.multiServerIp, "");
}

TEST_F(MatchCommandsTest, OnlineOpenInfoWithEveryKey) {
  getMultiOpenInfo m;
  ASSERT_TRUE(m.Parse(
      Json(R"({"openEventType":9,"heartBetCnt":5,"isCheckUseGbtItem":true,"isOpen":true,)"
           R"("description":"\u30AA\u30F3\u30E9\u30A4\u30F3","mstBannerModeSelectList":[{},{}],)"
           R"("isPlaying":true,"serverIp":"127.0.0.1","serverPortNo":4100,"authKey":31337})")));
  // With isPlaying true the address, port and key are taken over, and the bet of 5 from the reply
  // replaces the default of 3.
  EXPECT_EQ(m.openEventType, 9);
  EXPECT_EQ(m.heartBetCnt, 5);
  EXPECT_TRUE(m.isCheckUseGbtItem);
  EXPECT_EQ(m.description, "オンライン");
  ASSERT_TRUE(m.mstBannerModeSelectList);
  EXPECT_EQ(m.mstBannerModeSelectList->size(), 2u);
  EXPECT_TRUE(m.isPlaying);
  EXPECT_EQ(m.multiServerIp, "127.0.0.1");
  EXPECT_EQ(m.multiServerPort, 4100);
  EXPECT_EQ(m.authKey, 31337);
}

TEST_F(MatchCommandsTest, ServerInfoAndGrandPrixItem) {
  getMultiServerInfo server;
  ASSERT_TRUE(server.Parse(
      Json(R"({"serverIp":"127.0.0.1","serverPortNo":4100,"authKey":77,"isPlaying":true})")));
  EXPECT_EQ(server.multiServerIp, "127.0.0.1");
  EXPECT_EQ(server.multiServerPort, 4100);
  EXPECT_EQ(server.authKey, 77);
  EXPECT_TRUE(server.isPlaying);
  getMultiServerInfo redirect;
  // A failed reply may carry a serverIp of another form. Parse returns false and leaves
  // multiServerIp alone, so that text does not end up where callers expect a plain address.
  EXPECT_FALSE(
      redirect.Parse(Json(R"({"resultCode":4,"resultType":1,"serverIp":"127.0.0.1:1/zoz"})")));
  EXPECT_EQ(redirect.multiServerIp, "");

  useGpItem gp;
  ASSERT_TRUE(gp.Parse(Json(R"({"gpInfo":{}})")));
  EXPECT_TRUE(gp.gpInfo);
  // A reply without gpInfo is still a success, so the pointer has to be tested even after Parse
  // returned true.
  useGpItem none;
  ASSERT_TRUE(none.Parse(Json("{}")));
  EXPECT_FALSE(none.gpInfo);
}

}  // namespace
