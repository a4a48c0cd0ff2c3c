/*
 * Exercises the records behind events, rankings, friends, login bonuses, play statistics and gacha
 * pages. Much of it pins what a missing key means, which differs by record: a null list, an empty
 * list, an empty text, an optional without a value, or the value from before. Tests that read
 * ranking lines run on the game data fixture, because such a line is compared with the player's id
 * in GameData. The other tests work on local objects alone.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/master/GachaRecords.h"
#include "data/model/EventRecords.h"
#include "data/model/top100.h"
#include "data/model/userFriend.h"
#include "data/model/userGameRecord.h"
#include "data/model/userLoginBonus.h"
#include "data/model/userMission.h"
#include "foundation/JSONObject.h"

namespace {

using mallowfen::JSONObject;

mallowfen::JSONObjectPtr Json(const char* text) {
  return JSONObject::Create(text);
}

// In the box itself both lists stay null when their keys are absent, so null and empty carry
// different meanings.
TEST(EventRecords, LockBoxListsAbsentOrEmpty) {
  lockBoxInfo none;
  ASSERT_TRUE(none.ParseJSON(Json(R"({"lockboxType": 2})")));
  EXPECT_FALSE(none.keyList);
  EXPECT_FALSE(none.tryUseKeyCntList);

  lockBoxInfo box;
  ASSERT_TRUE(box.ParseJSON(Json(R"({"keyList": [], "tryUseKeyCntList": [
      {"lockboxType": 1, "silverKeyCntList": [{"cnt": 1}, {"cnt": 5}, {}]},
      {"lockboxType": 2, "goldKeyCntList": [{"cnt": 3}]}]})")));
  ASSERT_TRUE(box.keyList);
  EXPECT_TRUE(box.keyList->empty());
  auto one = box.tryUseKeyCntList->FindById(1);
  ASSERT_TRUE(one);
  // The objects of the reply are flattened to their cnt values. An object without cnt counts as 0
  // and keeps its place.
  EXPECT_EQ(*one->silverKeyCntList, (std::vector<int>{1, 5, 0}));
  // One level down the rule changes: a missing key list becomes an empty list, not null.
  ASSERT_TRUE(one->goldKeyCntList);
  EXPECT_TRUE(one->goldKeyCntList->empty());
  EXPECT_EQ(*box.tryUseKeyCntList->FindById(2)->goldKeyCntList, (std::vector<int>{3}));
  EXPECT_FALSE(box.tryUseKeyCntList->FindById(3));
}

// The lock box reward and the event mission hold an optional text, so an absent key can be told
// from an empty text. The matching reward and the weekly mission hold a plain string, where both
// look the same.
TEST(EventRecords, DescriptionsKeepNoTextApartFromEmpty) {
  LockboxReward lockbox;
  ASSERT_TRUE(lockbox.ParseJSON(Json(R"({"rewardType": 1})")));
  EXPECT_FALSE(lockbox.discription.has_value());
  ASSERT_TRUE(lockbox.ParseJSON(Json(R"({"discription": ""})")));
  EXPECT_EQ(lockbox.discription, "");

  MatchingReward picture;
  ASSERT_TRUE(picture.ParseJSON(Json(R"({"rewardType": 1})")));
  EXPECT_EQ(picture.discription, "");

  userMissionWeekly weekly;
  ASSERT_TRUE(weekly.ParseJSON(Json("{}")));
  EXPECT_EQ(weekly.receiveLimitMsg, "");
  userMissionEvent event;
  ASSERT_TRUE(event.ParseJSON(Json("{}")));
  EXPECT_FALSE(event.receiveLimitMsg.has_value());
}

using EventRanking = GameDataFixture;  // ranking lines look at the player id

// Several points here lie above 4294967295, so they would be cut short if they passed through a
// 32-bit integer.
TEST_F(EventRanking, RankingsOfTheEvents) {
  minChalleInfo challenge;
  ASSERT_TRUE(challenge.ParseJSON(Json(R"({"totalCnt": 5, "ranking": {"pointType": 2}})")));
  ASSERT_TRUE(challenge.ranking);
  EXPECT_EQ(challenge.ranking->pointType, 2);
  // A ranking without top100List still gets an empty list, so it can be shown without a null
  // check.
  ASSERT_TRUE(challenge.ranking->top100List);
  EXPECT_TRUE(challenge.ranking->top100List->empty());

  ASSERT_TRUE(challenge.ParseJSON(Json(
      R"({"ranking": {"pointType": 1, "top100List": [{"ranking": 1, "point": 5000000000}]}})")));
  EXPECT_EQ(challenge.ranking->top100List->Get(1)->point, 5000000000);

  idol13thGen gen;
  ASSERT_TRUE(gen.ParseJSON(Json(R"({"totalCnt": 6000000000, "ranking": {"rankingTitle": "t",
      "idol17thList": [{"memberId": 4, "point": 7000000000}]}})")));
  EXPECT_EQ(gen.totalCnt, 6000000000);
  EXPECT_EQ(gen.ranking->rankingTitle, "t");
  // The member list is filled from the key idol17thList although the field is named idol13ThList,
  // and it reports the name it is looked up by.
  EXPECT_EQ(gen.ranking->idol13ThList->Name(), "Idol17thList");
  EXPECT_EQ(gen.ranking->idol13ThList->FindById(4)->point, 7000000000);

  idol13thGen noList;
  ASSERT_TRUE(noList.ParseJSON(Json(R"({"ranking": {}})")));
  ASSERT_TRUE(noList.ranking->idol13ThList);
  EXPECT_TRUE(noList.ranking->idol13ThList->empty());
}

// The first reply has no lotteryList, which leaves the pointer null.
TEST(EventRecords, LotteryList) {
  lotteryInfo info;
  ASSERT_TRUE(info.ParseJSON(Json(R"({"isWinEffect": true})")));
  EXPECT_FALSE(info.lotteryList);
  ASSERT_TRUE(info.ParseJSON(Json(R"({"lotteryList": [{"lotteryId": 3, "isWin": true}]})")));
  EXPECT_TRUE(info.lotteryList->FindById(3)->isWin);
  // The first reply set this flag and the second lacks the key, so reading again resets it to
  // false rather than keeping it.
  EXPECT_FALSE(info.isWinEffect);
}

using SocialRecords = GameDataFixture;

// The same two lines are read with and without an account to show that only the line with the
// player's own id is marked.
TEST_F(SocialRecords, RankingLineMarksThePlayer) {
  top100List lines;
  const auto reply = Json(R"([{"ranking": 1, "userId": 42}, {"ranking": 2, "userId": 43}])");
  ASSERT_TRUE(lines.ParseJSON(reply));
  EXPECT_FALSE(lines.Get(1)->isSelf);  // no account: nobody is the player

  // isSelf is a stored field, so the reply has to be read again once the id has changed.
  GameData::Instance().userId = 42;
  ASSERT_TRUE(lines.ParseJSON(reply));
  EXPECT_TRUE(lines.Get(1)->isSelf);
  EXPECT_FALSE(lines.Get(2)->isSelf);
  // A place beyond the lines gives null.
  EXPECT_FALSE(lines.Get(101));
}

TEST(SocialRecordsPlain, FriendsAndSearch) {
  userFriendList friends;
  ASSERT_TRUE(friends.ParseJSON(Json(R"([{"userId": "Ab1", "lastPlayMsg": "m", "isNew": true}])")));
  EXPECT_EQ(friends.FindById("Ab1")->lastPlayMsg, "m");
  // Friend ids are texts compared with case, so neither of these spellings matches "Ab1".
  EXPECT_FALSE(friends.FindById("AB1"));
  EXPECT_FALSE(friends.FindById("ab1"));

  // A search result keeps the userType it already had when the reply omits the key, so a caller
  // may set it beforehand.
  searchResultFriend found;
  found.userType = 2;
  ASSERT_TRUE(found.ParseJSON(Json(R"({"userId": "X", "status": 1})")));
  EXPECT_EQ(found.userType, 2);
  EXPECT_EQ(found.status, 1);
  ASSERT_TRUE(found.ParseJSON(Json(R"({"userId": "X", "userType": 3})")));
  EXPECT_EQ(found.userType, 3);

  // A recommended friend differs: without the key its userType goes back to 0, and a value set
  // beforehand is lost.
  recommendedFriend other;
  other.userType = 2;
  ASSERT_TRUE(other.ParseJSON(Json(R"({"userId": "Y"})")));
  EXPECT_EQ(other.userType, 0);

  TeamRanking team;
  ASSERT_TRUE(team.ParseJSON(Json(R"({"ranking": 2, "teamTypeName": "Tansy", "teamType": 2,
      "point": 8000000000})")));
  EXPECT_EQ(team.teamTypeName, "Tansy");
  EXPECT_EQ(team.point, 8000000000);
}

// Covers three forms of bonusList. An absent key leaves null, a value that is no array (3) gives
// an empty list, and an array gives one record per element.
TEST(BonusRecords, SpecialCampaignDays) {
  userSpecialLoginBonus campaign;
  ASSERT_TRUE(campaign.ParseJSON(Json("{}")));
  EXPECT_FALSE(campaign.bonusList);
  ASSERT_TRUE(campaign.ParseJSON(Json(R"({"bonusList": 3})")));
  ASSERT_TRUE(campaign.bonusList);
  EXPECT_TRUE(campaign.bonusList->empty());
  ASSERT_TRUE(campaign.ParseJSON(Json(
      R"({"bonusList": [{"loginCnt": 1, "description": "a"}, {"loginCnt": 2, "loginType": 2}]})")));
  ASSERT_EQ(campaign.bonusList->size(), 2u);
  EXPECT_EQ(campaign.bonusList->at(1)->loginType, 2);
}

// Averages are texts cut at the first dot, not rounded: "25.75" becomes "25", "33.3.1" becomes
// "33", and ".5" leaves nothing in front of the dot.
TEST(PlayRecords, AveragesAndPastRanks) {
  struct Case {
    const char* text;
    const char* ave;
  };
  for (const Case c :
       {Case{R"({"ave1st": "25.75"})", "25"}, Case{R"({"ave1st": "25"})", "25"},
        Case{R"({"ave1st": "33.3.1"})", "33"}, Case{"{}", ""}, Case{R"({"ave1st": ".5"})", ""}}) {
    userGameRecord r;
    ASSERT_TRUE(r.ParseJSON(Json(c.text)));
    EXPECT_EQ(r.ave1st, c.ave) << c.text;
    // The list has ten places even when the reply names no past rank, with 0 for a missing one.
    EXPECT_EQ(r.pastRankList, std::vector<int>(10, 0)) << c.text;
  }
  userGameRecord r;
  ASSERT_TRUE(r.ParseJSON(Json(R"({"pastPlayRank1": 4, "pastPlayRank10": 2, "aveRank": "2.4"})")));
  // A second read rebuilds the ten places rather than adding to them.
  ASSERT_TRUE(r.ParseJSON(Json(R"({"pastPlayRank1": 4, "pastPlayRank10": 2, "aveRank": "2.4"})")));
  // pastPlayRank1 goes to index 0 and pastPlayRank10 to index 9; the eight keys between them are
  // absent and read as 0.
  EXPECT_EQ(r.pastRankList, (std::vector<int>{4, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(r.aveRank, "2");
}

// Copying a page gives a new goods list whose entries are still the same objects.
TEST(GachaRecordsTest, DetailCopySharesGoodsInANewList) {
  gachaDetail page;
  // The false result does not undo the read: the title is already set when the method returns, as
  // the next check shows.
  EXPECT_FALSE(page.ParseJSON(Json(R"({"gachaTitle": "G"})")));  // no featured cards
  EXPECT_EQ(page.gachaTitle, "G");
  ASSERT_TRUE(page.ParseJSON(Json(
      R"({"gachaTitle": "G", "attentionBody": "B", "keyGoodsList": [{"keyGoodsId": 8, "suicidePctg": 1500}]})")));
  gachaDetail copy;
  copy.Copy(page);
  EXPECT_EQ(copy.gachaTitle, "G");
  EXPECT_EQ(copy.attentionBody, "B");
  ASSERT_TRUE(copy.keyGoodsList);
  EXPECT_NE(copy.keyGoodsList, page.keyGoodsList);
  EXPECT_EQ(copy.keyGoodsList->at(0), page.keyGoodsList->at(0));
  // Emptying the copy's list only drops its own pointers, so the source still has its entry.
  copy.keyGoodsList->clear();
  EXPECT_EQ(page.keyGoodsList->size(), 1u);
  EXPECT_EQ(page.keyGoodsList->at(0)->suicidePctg, 1500);
}

}  // namespace
