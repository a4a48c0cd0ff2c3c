/*
 * Exercises the player's member collection, whose records refer to the global member table in
 * MasterData. The fixture fills that table with members 4 and 5 before a test reads any
 * collection, and empties it again afterwards. The last test checks that clearing the account data
 * replaces the table as well.
 */
#include <gtest/gtest.h>

#include "foundation/JSONObject.h"
#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userCollection.h"

namespace {

using mallowfen::JSONObject;

mallowfen::JSONObjectPtr Json(const char* text) {
  return JSONObject::Create(text);
}

// The base fixture is set up first and torn down last, so the member table is handled while the
// game data environment is in place.
class CollectionRecords : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    // Drops whatever the process-wide tables held before, so that members 4 and 5 are the only
    // ones known.
    MasterData::Instance()->Clear();
    ASSERT_TRUE(MasterData::Instance()->mstIdolMemberList->ParseJSON(
        Json(R"([{"memberId": 4, "memberName": "A"}, {"memberId": 5}])")));
  }
  void TearDown() override {
    MasterData::Instance()->Clear();
    GameDataFixture::TearDown();
  }
};

TEST_F(CollectionRecords, MemberLookedUpWhileParsing) {
  userCollectionList list;
  ASSERT_TRUE(list.ParseJSON(Json(R"([
      {"memberId": 4, "intimacyLevel": 2, "mstCardCnt": 30, "isNew": true,
       "userCardCntList": [{"rarityType": 1, "userCardCnt": 3}, {"rarityType": 2}]},
      {"memberId": 9}])")));
  auto four = list.FindById(4);
  ASSERT_TRUE(four);
  ASSERT_TRUE(four->mstIdol());
  EXPECT_EQ(four->mstIdol()->memberId, 4);
  ASSERT_TRUE(four->userCardCntList);
  ASSERT_EQ(four->userCardCntList->size(), 2u);
  EXPECT_EQ(four->userCardCntList->at(0)->cardCnt, 3);
  EXPECT_EQ(four->userCardCntList->at(1)->cardCnt, 0);
  auto nine = list.FindById(9);
  ASSERT_TRUE(nine);
  EXPECT_FALSE(nine->mstIdol());        // not in the master table
  EXPECT_FALSE(nine->userCardCntList);  // absent, not empty
  // Member 5 is in the master table but not in the reply; the collection lists only what the reply
  // brought.
  EXPECT_FALSE(list.FindById(5));
}

// This copy is shallower than a deck copy. The list is new, so adding or removing entries stays
// private, but the count records are shared, and a change made through one side shows in the
// other.
TEST_F(CollectionRecords, CopySharesCountsInANewList) {
  userCollection source;
  ASSERT_TRUE(source.ParseJSON(Json(
      R"({"memberId": 5, "mstCardCnt": 2, "userCardCntList": [{"rarityType": 3, "userCardCnt": 1}]})")));
  userCollection copy;
  copy.Copy(source);
  EXPECT_EQ(copy.memberId, 5);
  EXPECT_EQ(copy.mstCardCnt, 2);
  EXPECT_EQ(copy.mstIdol(), source.mstIdol());
  EXPECT_NE(copy.userCardCntList, source.userCardCntList);
  EXPECT_EQ(copy.userCardCntList->at(0), source.userCardCntList->at(0));
}

TEST_F(CollectionRecords, AccountClearForgetsTheMasterTables) {
  // Remembers the list object itself. Clearing must put a new, empty list in its place, so a
  // pointer fetched earlier does not lead to the current table.
  auto before = MasterData::Instance()->mstIdolMemberList;
  GameData::Instance().Clear();
  ASSERT_TRUE(MasterData::Instance()->mstIdolMemberList);
  EXPECT_NE(MasterData::Instance()->mstIdolMemberList, before);
  EXPECT_TRUE(MasterData::Instance()->mstIdolMemberList->empty());
}

}  // namespace
