/*
 * Exercises the base message directly, without a derived command. Create builds joRequest from the
 * identity in GameData and the version list in MasterData; Parse reads a reply into the message's
 * result fields and also writes to the shared GameData. The fixture therefore sets that shared
 * state again before each test, and a test changes it before calling Create or Parse. Where a
 * value must outlive the process, Restart follows, so that the later check sees what was saved and
 * not what was left in memory.
 */
#include "api/protocol/Protocol.h"

#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/distEventReward.h"
#include "data/model/userData.h"

namespace {

using mallowfen::protocol::Protocol;

class ProtocolTest : public apitest::ProtocolFixture {};

TEST_F(ProtocolTest, RequestWithoutOwnKeysHoldsTheSevenCommonKeysThenTheVersionList) {
  Protocol message("distEventReward");
  // Both codes start at -1 because a reply without them yields 0, which counts as success; a
  // message that has not been answered stays distinguishable.
  EXPECT_EQ(message.resultType, -1);
  EXPECT_EQ(message.resultCode, -1);
  ASSERT_TRUE(message.Create());
  EXPECT_EQ(Printed(message), apitest::RequestText(""));
}

TEST_F(ProtocolTest, CommonTextsAreEscapedOutsidePrintableAscii) {
  GameData::Instance().osVer = "Linux \"6\" é";
  Protocol message("timeProc");
  ASSERT_TRUE(message.Create());
  EXPECT_NE(Printed(message).find(R"("osVer":"Linux \"6\" \u00E9")"), std::string::npos)
      << Printed(message);
}

TEST_F(ProtocolTest, EmptyReplyIsASuccessWithEveryDefault) {
  Protocol message("timeProc");
  // Stale values are planted in the message and in GameData, so the checks below prove that
  // missing keys reset them instead of leaving them alone.
  message.dialogMsg = "old";
  GameData::Instance().needDispButton = true;
  ASSERT_TRUE(message.Parse(Json("{}")));
  EXPECT_EQ(message.resultType, 0);
  EXPECT_EQ(message.resultCode, 0);
  EXPECT_EQ(message.nextSceneType, 0);
  EXPECT_EQ(message.dialogMsg, "");
  EXPECT_EQ(message.serverIp, "");
  EXPECT_FALSE(GameData::Instance().needDispButton);
  EXPECT_FALSE(GameData::Instance().serverDate.has_value());
  ASSERT_TRUE(message.joResult);
}

TEST_F(ProtocolTest, NullReplyFailsAndKeepsNoResult) {
  Protocol message("timeProc");
  // A missing object and the JSON literal null are both failures, and neither may leave a joResult
  // behind for a caller to read.
  EXPECT_FALSE(message.Parse(nullptr));
  EXPECT_FALSE(message.Parse(Json("null")));
  EXPECT_FALSE(message.joResult);
}

TEST_F(ProtocolTest, FailureReplyFillsTheDialogFieldsAndOverwritesTheFlags) {
  GameData& gd = GameData::Instance();
  // Planted so that the reply, which has no currentDate, is seen to clear it even though the reply
  // is a failure.
  gd.serverDate = "2026-01-01 00:00:00";
  Protocol message("timeProc");
  EXPECT_FALSE(message.Parse(Json(
      R"({"resultType":1,"resultCode":5,"nextSceneType":3,"dialogMsg":"\u30e1\u30f3\u30c6",)"
      R"("storeUrl":"https://store.example/app","newContractVerId":4,"newPrivacyPolicyVerId":6,)"
      R"("needDispButton":true,"isDispAtt":true,"needDispAutoDeckButton":true,)"
      R"("userData":{"playerName":"changed"}})")));
  EXPECT_EQ(message.resultType, 1);
  EXPECT_EQ(message.resultCode, 5);
  EXPECT_EQ(message.nextSceneType, 3);
  EXPECT_EQ(message.dialogMsg, "メンテ");
  EXPECT_EQ(message.storeUrl, "https://store.example/app");
  EXPECT_EQ(message.newContractVerId, 4);
  EXPECT_EQ(message.newPrivacyPolicyVerId, 6);
  EXPECT_TRUE(gd.needDispButton);
  EXPECT_TRUE(gd.isDispAtt);
  EXPECT_TRUE(gd.needDispAutoDeckButton);
  EXPECT_FALSE(gd.serverDate.has_value());
  // The dialog fields and display flags are taken from a failure, but the account data in the same
  // reply is not.
  EXPECT_NE(gd._userData->playerName, "changed");
}

TEST_F(ProtocolTest, SuccessReadsUserDataAndTheServerDate) {
  Protocol message("timeProc");
  ASSERT_TRUE(message.Parse(Json(
      R"({"currentDate":"2026-12-27 10:00:00","userData":{"playerName":"Mika"},"userInfo":{}})")));
  EXPECT_EQ(GameData::Instance()._userData->playerName, "Mika");
  EXPECT_EQ(GameData::Instance().serverDate, "2026-12-27 10:00:00");
}

TEST_F(ProtocolTest, NewUserIdIsTakenAndSavedEvenFromAFailure) {
  Protocol message("timeProc");
  EXPECT_FALSE(message.Parse(Json(R"({"resultType":1,"userId":99})")));
  EXPECT_EQ(GameData::Instance().userId, 99);
  // Reloads the state to show that 99 was saved during Parse; the test itself never calls Save.
  Restart();
  EXPECT_EQ(GameData::Instance().userId, 99);
}

TEST_F(ProtocolTest, UserIdZeroOrUnchangedIsIgnored) {
  Protocol message("timeProc");
  // Zero counts as no ID, so the fixture's 7 must survive.
  ASSERT_TRUE(message.Parse(Json(R"({"userId":0})")));
  EXPECT_EQ(GameData::Instance().userId, 7);
  ASSERT_TRUE(message.Parse(Json(R"({"userId":7})")));
  EXPECT_EQ(GameData::Instance().userId, 7);
}

TEST_F(ProtocolTest, ResultCode302WipesTheAccountEvenWithResultTypeZero) {
  // Puts a logged-in account into storage first. Without it, the empty key after Restart would not
  // prove that the stored copy was wiped too.
  GameData::Instance().Save();
  Protocol message("timeProc");
  // Code 302 decides the outcome by itself: resultType 0 would otherwise mean success.
  EXPECT_FALSE(message.Parse(Json(R"({"resultType":0,"resultCode":302})")));
  EXPECT_EQ(GameData::Instance().deviceKey, "");
  EXPECT_EQ(GameData::Instance().userId, 0);
  Restart();
  EXPECT_EQ(GameData::Instance().deviceKey, "");
}

TEST_F(ProtocolTest, ReplyThatIsNotAnObjectFailsWithoutThrowing) {
  Protocol message("timeProc");
  // An array and a bare string are well-formed JSON without keys to look up, so they reach the key
  // lookups that a parse error would not.
  EXPECT_NO_THROW(message.Parse(Json(R"([1,2,3])")));
  EXPECT_NO_THROW(message.Parse(Json(R"("text")")));
}

}  // namespace
