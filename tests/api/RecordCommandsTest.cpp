// Message, ranking and record commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/getGameRanking.h"
#include "api/protocol/getGameRecordHistory.h"
#include "api/protocol/postMessage.h"
#include "api/protocol/reviewMessage.h"
#include "data/model/top100.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;
using codes::getGameRanking::CurrentNormal;
using codes::getGameRanking::ShowFirst;

// Uses the inherited identity unchanged, so the requests below start with the same common keys as
// in the other command tests.
class RecordCommandsTest : public apitest::ProtocolFixture {};

// Zero is printed like any other number: the ranking request keeps "teamType":0 instead of leaving
// the key out. The word IDs travel as one string, with their separators untouched.
TEST_F(RecordCommandsTest, Requests) {
  apitest::CheckRequests({
      {"postMessage", [] { return Make<postMessage>(std::string("3|1|4")); },
       R"("wordIds":"3|1|4")"},
      {"reviewMessage", [] { return Make<reviewMessage>(77); }, R"("messageId":77)"},
      {"getGameRanking", [] { return Make<getGameRanking>(200, 4, 0); },
       R"("rankingType":200,"memberId":4,"teamType":0)"},
      {"getGameRecordHistory", [] { return Make<getGameRecordHistory>(); }, ""},
  });
}

// Sends the ranking keys in one reply and mixes filled, empty, missing and null values, to show
// which of them give a usable pointer and which leave it empty.
TEST_F(RecordCommandsTest, RankingReplyWithEveryKey) {
  getGameRanking m;
  // Create has to come before Parse here, because the requested type decides whether the list of
  // ranking types is read from the reply. ShowFirst is the type that lets it through.
  ASSERT_TRUE(m.Create(ShowFirst, 0, 0));
  ASSERT_TRUE(m.Parse(
      Json(R"({"canRequestRankingTypeList":[{"rankingType":100}],)"
           R"("currentNormalRanking":{"pointType":2,"top100List":[{},{}],"containsOwnList":[{}]},)"
           R"("pastNormalRanking":{"pointType":2},)"
           R"("currentSpecialRanking":{"pointType":3,"top100List":[]},"pastSpecialRanking":null,)"
           R"("currentIdolRankingList":[{}],"pastIdolRankingList":[{}],)"
           R"("currentOnlyIdolRankingList":[{}],"pastOnlyIdolRankingList":[{}],)"
           R"("currentTeamRankingList":[{}],"pastTeamRankingList":null,)"
           R"("currentTeamIdolRankingList":[{}],"pastTeamIdolRankingList":[{}],)"
           R"("currentTgcIdolRankingList":[{}],"pastTgcIdolRankingList":[{}]})")));
  ASSERT_TRUE(m.canRequestRankingTypeList);
  EXPECT_EQ((*m.canRequestRankingTypeList)[0]->rankingType, 100);
  ASSERT_TRUE(m.currentNormalRanking);
  EXPECT_EQ(m.currentNormalRanking->pointType, 2);
  ASSERT_TRUE(m.currentNormalRanking->top100List && m.currentNormalRanking->containsOwnList);
  EXPECT_EQ(m.currentNormalRanking->top100List->size(), 2u);
  ASSERT_TRUE(m.pastNormalRanking);
  // The ranking object exists although its list was not sent. A missing list stays a null pointer
  // rather than becoming an empty list, so each level needs its own check.
  EXPECT_FALSE(m.pastNormalRanking->top100List);
  ASSERT_TRUE(m.currentSpecialRanking);
  // The reply says 3 but 1 is expected: a special ranking does not keep the pointType it was sent,
  // unlike the normal ranking above, which keeps its 2.
  EXPECT_EQ(m.currentSpecialRanking->pointType, 1);
  EXPECT_FALSE(m.pastSpecialRanking);
  EXPECT_TRUE(m.currentIdolRankingList && m.pastIdolRankingList);
  EXPECT_TRUE(m.currentOnlyIdolRankingList && m.pastOnlyIdolRankingList);
  EXPECT_TRUE(m.currentTeamRankingList);
  // Sent as null, in contrast to the current list beside it, so one half of a pair can be absent
  // while the other is filled.
  EXPECT_FALSE(m.pastTeamRankingList);
  EXPECT_TRUE(m.currentTeamIdolRankingList && m.pastTeamIdolRankingList);
  EXPECT_TRUE(m.currentTgcIdolRankingList && m.pastTgcIdolRankingList);
}

// The reply carries the same type list as above, but the request was CurrentNormal, so the list is
// ignored.
TEST_F(RecordCommandsTest, RankingTypesListOnlyForTheFirstRequest) {
  getGameRanking m;
  ASSERT_TRUE(m.Create(CurrentNormal, 0, 0));
  ASSERT_TRUE(m.Parse(Json(R"({"canRequestRankingTypeList":[{"rankingType":100}]})")));
  EXPECT_FALSE(m.canRequestRankingTypeList);
  // Asking for a ranking does not guarantee one: without its key in the reply the pointer stays
  // empty and Parse still succeeds.
  EXPECT_FALSE(m.currentNormalRanking);
}

TEST_F(RecordCommandsTest, RecordHistory) {
  getGameRecordHistory m;
  ASSERT_TRUE(m.Parse(
      Json(R"({"userSingleGameRecordHistoryList":[{},{}],"userMultiGameRecordHistoryList":[]})")));
  // An empty array gives a list without entries, not a null pointer; only the missing key further
  // down gives null.
  ASSERT_TRUE(m.userSingleGameRecordHistoryList && m.userMultiGameRecordHistoryList);
  EXPECT_EQ(m.userSingleGameRecordHistoryList->size(), 2u);
  getGameRecordHistory none;
  ASSERT_TRUE(none.Parse(Json("{}")));
  EXPECT_FALSE(none.userSingleGameRecordHistoryList);
}

}  // namespace
