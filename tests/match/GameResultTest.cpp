/*
 * Checks how a game result is read from JSON and what reading it does to the shared player data.
 * ParseJson fills the GameResult and also writes to the GameData singleton, so the tests look at
 * both and, where it matters, set the singleton up before parsing. The last test follows a result
 * through the notice and the controller to the event the scene receives.
 */
#include "match/GameResult.h"

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "match/controller/GameController.h"
#include "match/MatchFixture.h"
#include "match/notice/SequentialCommands/NoticeGameResult.h"

namespace mallowfen::daifugo {
namespace {

JSONObjectPtr Json(const std::string& text) {
  return JSONObject::Create(text, -2, false, false);
}

class GameResultTest : public GameDataFixture {
 protected:
  GameData& gd() { return GameData::Instance(); }
};

// Besides ordinary values this holds null list entries, entries with keys left out and a total too
// large for 32 bits. Keys are matched as spelled, breforeExp included.
constexpr const char* kFull = R"({
  "ranking1stIndex": 2, "ranking2ndIndex": 0, "ranking3rdIndex": 3, "ranking4thIndex": 1,
  "friendApplyFlg1st": 1, "friendApplyFlg4th": 2, "gameIconFlg2nd": 5,
  "timeBonusFactor": 2, "honninBonusFactor": 3, "playerRankBonusFactor": 1500,
  "isGetFriendBonusCoin": true, "goldenTimeBonusFactor": 4, "isDispGoldPassIcon": true,
  "getPlayerRankExp": 120, "getCardExp": 30, "getTotalCardExp": 90, "getCoin": 250,
  "cardTicketFactor": 2, "coinTicketFactor": 3, "heartFactor": 4, "getItemHeartFactor": 9,
  "cardExpUpCampaignFactor": 12000, "isGetRareNpcReward": true, "isDispReview": true,
  "playerRankList": [{"playerRank": 10, "exp": 5, "maxExp": 100}, {"playerRank": 11}],
  "oshimenEventList": [{"oshimenEventType": 3, "oshimenEventName": "Spring",
                        "oshimenTotalEventPoint": 9876543210123, "isDispGBTIcon": true}],
  "basicEventType": 7, "basicEventName": "Cup", "basicGetEventPoint": 40,
  "isCompleteReward": true, "justGetRewardCnt": 2,
  "rewardList": [{"rewardType": 1, "rewardId": 2, "rewardCnt": 3, "rewardMessage": "Coins"}],
  "hayauchiCoin": 15, "getLockboxType": 2,
  "getLockboxkeyList": [null, {"keyType": 1, "cnt": 2}],
  "gpItemCnt": 3, "totalGpTokkou": 250,
  "gpClassUpList": [{"classType": 7, "breforeExp": 1, "afterExp": 2, "maxExp": 3,
                     "rewardList": [{"rewardType": 4, "rewardId": 5, "rewardCnt": 6}]},
                    {"classType": 1, "afterExp": 8}],
  "beforeIntimacyLv": 1, "afterIntimacyLv": 2,
  "intimacyLvUpRewardList": [{"rewardType": 9, "rewardMessage": "Photo"}],
  "cardLevelUpInfoList": [null, {"cardId": 11, "isNew": true}],
  "rewardCardLevelUpInfoList": [{"cardId": 12}],
  "userData": {"playerName": "Ren", "coin": 777}
})";

TEST_F(GameResultTest, AFullResultReadsEveryPartAndRefreshesThePlayer) {
  GameResult r;
  EXPECT_TRUE(r.ParseJson(Json(kFull)));
  // The array is indexed by place and holds seats: first place went to seat 2, second to seat 0.
  EXPECT_EQ(r.seatIndexes, (std::array<int, 4>{2, 0, 3, 1}));
  // Only the first and fourth flags are in the JSON; the places between keep 0.
  EXPECT_EQ(r.friendState, (std::array<int, 4>{1, 0, 0, 2}));
  EXPECT_EQ(r.gameIconFlg, (std::array<int, 4>{0, 5, 0, 0}));
  // Factors arrive as scaled whole numbers, each with its own divisor: 1500 / 1000, 12000 / 10000
  // and 250 / 100.
  EXPECT_FLOAT_EQ(r.playerRankBonusFactor, 1.5f);
  EXPECT_FLOAT_EQ(r.cardExpUpCampaignFactor, 1.2f);
  EXPECT_FLOAT_EQ(r.totalGpTokkou, 2.5f);
  EXPECT_EQ(r.getItemHeartFactor, 0);  // never read
  EXPECT_EQ(r.getCoin, 250);
  EXPECT_TRUE(r.isGetRareNpcReward);
  ASSERT_EQ(r.playerRankList.size(), 2u);
  EXPECT_EQ(r.playerRankList[1].playerRank, 11);
  ASSERT_EQ(r.oshimenEventList.size(), 1u);
  EXPECT_EQ(r.oshimenEventList[0].oshimenTotalEventPoint, 9876543210123LL);
  EXPECT_EQ(r.oshimenEventList[0].oshimenEventName, "Spring");
  // The basic event comes as loose keys at the top level, not as an array, yet it is stored as a
  // list of one.
  ASSERT_EQ(r.BasicEventList.size(), 1u);
  EXPECT_EQ(r.BasicEventList[0].basicEventType, 7);
  EXPECT_EQ(r.BasicEventList[0].basicGetEventPoint, 40);
  ASSERT_EQ(r.rewardList.size(), 1u);
  EXPECT_EQ(r.rewardList[0].rewardMessage, "Coins");
  // The null entry is skipped without leaving a gap, so the key entry that came second is now at
  // index 0.
  ASSERT_EQ(r.getLockboxkeyList.size(), 1u);
  EXPECT_EQ(r.getLockboxkeyList[0].cnt, 2);
  ASSERT_EQ(r.gpClassUpList.size(), 2u);
  // The number 7 in the JSON maps to class F.
  EXPECT_EQ(r.gpClassUpList[0].classType, GameResult::GpClassUp::GP_CLASS::F);
  ASSERT_EQ(r.gpClassUpList[0].rewardList.size(), 1u);
  EXPECT_EQ(r.gpClassUpList[0].rewardList[0].rewardCnt, 6);
  EXPECT_EQ(r.gpClassUpList[1].afterExp, 8);  // listed without its rewards
  EXPECT_TRUE(r.gpClassUpList[1].rewardList.empty());
  // at() throws on an empty list, so a missing reward fails the test without a size check first.
  EXPECT_EQ(r.intimacyLvUpRewardList.at(0).rewardMessage, "Photo");
  ASSERT_TRUE(r.cardLevelUpInfoList);
  ASSERT_EQ(r.cardLevelUpInfoList->size(), 1u);
  EXPECT_EQ(r.cardLevelUpInfoList->at(0)->cardId, 11);
  // The singleton must hold the very same list object, not an equal copy.
  EXPECT_EQ(gd()._cardLevelUpInfoList, r.cardLevelUpInfoList);
  ASSERT_EQ(r.rewardCardLevelUpInfoList->size(), 1u);
  EXPECT_TRUE(gd().isDispReview);
  // Stops the test here if no user was set, since the next lines dereference it.
  ASSERT_TRUE(gd()._userData);
  EXPECT_EQ(gd()._userData->coin, 777);
  EXPECT_EQ(gd()._userData->playerName, "Ren");
}

TEST_F(GameResultTest, AnEmptyResultIsAllDefaultsAndLeavesThePlayerAlone) {
  // A list object made just for this test lets the pointer comparison below prove that it was left
  // in place.
  auto before = std::make_shared<::cardLevelUpInfoList>();
  gd()._cardLevelUpInfoList = before;
  // Starts as true so that the later check means something: a missing flag is written as false,
  // while a missing card list or user leaves the old one alone.
  gd().isDispReview = true;
  const auto userBefore = gd()._userData;
  // The coin count is saved by value because comparing the user pointer alone would miss a change
  // made inside the same object.
  const int coin = userBefore ? userBefore->coin : 0;
  GameResult r;
  EXPECT_TRUE(r.ParseJson(Json("{}")));
  EXPECT_EQ(r.seatIndexes, (std::array<int, 4>{}));
  EXPECT_TRUE(r.playerRankList.empty());
  EXPECT_TRUE(r.BasicEventList.empty());
  EXPECT_TRUE(r.gpClassUpList.empty());
  // Without its key the list pointer stays null; it does not become an empty list.
  EXPECT_FALSE(r.cardLevelUpInfoList);
  EXPECT_FALSE(gd().isDispReview);
  EXPECT_EQ(gd()._cardLevelUpInfoList, before);
  EXPECT_EQ(gd()._userData, userBefore);
  if (userBefore) {
    EXPECT_EQ(userBefore->coin, coin);
  }
}

TEST_F(GameResultTest, ListsOfOtherKindsAndSeatsOutOfRangeAreHarmless) {
  GameResult r;
  // Each list key gets something that is not a list: a number, an object, a string or null. The
  // last one is a real list with only nulls in it. All must end up empty while parsing still
  // succeeds.
  EXPECT_TRUE(r.ParseJson(Json(R"({"ranking1stIndex": 9, "ranking2ndIndex": -1,
    "ranking3rdIndex": 1, "ranking4thIndex": 0, "playerRankList": 5, "rewardList": {"a": 1},
    "oshimenEventList": "x", "gpClassUpList": null, "getLockboxkeyList": [null, null]})")));
  EXPECT_TRUE(r.playerRankList.empty());
  EXPECT_TRUE(r.rewardList.empty());
  EXPECT_TRUE(r.oshimenEventList.empty());
  EXPECT_TRUE(r.getLockboxkeyList.empty());
  // Places count from 1. The seats 9 and -1 given for the first two places are outside 0 to 3 and
  // read as -1, and so does a place that doesn't exist, such as 5.
  EXPECT_EQ(r.SeatOfPlace(1), -1);
  EXPECT_EQ(r.SeatOfPlace(2), -1);
  EXPECT_EQ(r.SeatOfPlace(3), 1);
  EXPECT_EQ(r.SeatOfPlace(5), -1);
  // The reverse lookup answers 0 for no place: seat 0 came fourth, seat 2 is named by none of the
  // rankings, and seat 4 is out of range.
  EXPECT_EQ(r.PlaceOfSeat(0), 4);
  EXPECT_EQ(r.PlaceOfSeat(2), 0);
  EXPECT_EQ(r.PlaceOfSeat(4), 0);
}

TEST_F(GameResultTest, TheResultNoticeEndsTheGameWithOrWithoutAResult) {
  test::SetUpGame({DaifugoConst::Class::Heimin, DaifugoConst::Class::Heimin,
                   DaifugoConst::Class::Heimin, DaifugoConst::Class::Heimin});
  // Declared before the controller, which is given its address, so the scene is destroyed after
  // it.
  test::RecordingScene scene;
  GameController controller;
  controller.Init(&scene);
  NoticeGameResult(3, Json(R"({"getCoin": 40})")).Execute(controller);
  NoticeGameResult(4).Execute(controller);
  // Each notice must raise exactly one event, and the lookups below rely on both being there.
  ASSERT_EQ(scene.events.size(), 2u);
  const auto& online = scene.At<EvtEndGame>(0);
  ASSERT_TRUE(online.result);
  EXPECT_EQ(online.result->getCoin, 40);
  // A notice built without JSON still ends the game, but its event carries no result, so code
  // handling the event has to check for that.
  EXPECT_FALSE(scene.At<EvtEndGame>(1).result);
}

}  // namespace
}  // namespace mallowfen::daifugo
