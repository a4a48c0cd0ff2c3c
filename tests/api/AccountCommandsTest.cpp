// Account registration and transfer commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/cancelAppleAccount.h"
#include "api/protocol/cancelLineAccount.h"
#include "api/protocol/clearAccount.h"
#include "api/protocol/registerAccount.h"
#include "api/protocol/registerAppleAccount.h"
#include "api/protocol/registerLineAccount.h"
#include "api/protocol/transferGameData.h"
#include "api/protocol/transferGameDataByApple.h"
#include "api/protocol/transferGameDataByLine.h"
#include "data/model/userData.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;

class AccountCommandsTest : public apitest::ProtocolFixture {};

TEST_F(AccountCommandsTest, Requests) {
  apitest::CheckRequests({
      {"clearAccount", [] { return Make<clearAccount>(); }, ""},
      {"transferGameData",
       [] {
         return Make<transferGameData>(std::string("Mockphone 7"), std::string("a@b.example"),
                                       std::string("pass/word1"));
       },
       R"("deviceName":"Mockphone 7","mailAddress":"a@b.example","password":"pass/word1")"},
      {"transferGameDataByLine",
       [] { return Make<transferGameDataByLine>(std::string("line-token")); },
       R"("accessToken":"line-token")"},
      {"transferGameDataByApple",
       [] {
         return Make<transferGameDataByApple>(std::string("Mockphone 7"), std::string("apple.jwt"));
       },
       R"("deviceName":"Mockphone 7","appleResponse":"apple.jwt")"},
      {"registerAccount",
       [] { return Make<registerAccount>(std::string("a@b.example"), 2, std::string("ねこ")); },
       R"("mailAddress":"a@b.example","questionId":2,"answer":"\u306D\u3053")"},
      {"registerLineAccount", [] { return Make<registerLineAccount>(std::string("line-token")); },
       R"("accessToken":"line-token")"},
      {"registerAppleAccount",
       [] { return Make<registerAppleAccount>(std::string("apple.jwt"), true); },
       R"("appleResponse":"apple.jwt","isForceRegist":true)"},
      {"cancelLineAccount", [] { return Make<cancelLineAccount>(); }, ""},
      {"cancelAppleAccount", [] { return Make<cancelAppleAccount>(); }, ""},
  });
}

// Parse is called directly, without a Client, since writing the new identity into GameData is part
// of parsing.
TEST_F(AccountCommandsTest, TransferRepliesReplaceTheIdentityAndSaveIt) {
  transferGameData mail;
  ASSERT_TRUE(mail.Parse(Json(R"({"contractVerId":5,"privacyPolicyVerId":6,"encryptUserId":"XYZ",)"
                              R"("userId":321,"memberId":4})")));
  GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.contractVerId, 5);
  EXPECT_EQ(gd.privacyPolicyVerId, 6);
  EXPECT_EQ(gd.encryptUserId, "XYZ");
  EXPECT_EQ(gd.userId, 321);
  EXPECT_EQ(gd._userData->memberId, 4);
  // The reply holds no device key, so the one already there must stay.
  EXPECT_EQ(gd.deviceKey, "device-key-0123456789");
  Restart();
  // Still 321 after the restart, so the id was saved and not just held in memory.
  EXPECT_EQ(GameData::Instance().userId, 321);

  transferGameDataByLine line;
  ASSERT_TRUE(line.Parse(Json(R"({"userId":322})")));
  // This reply has no memberId: the 4 of the transfer before gives way to 0 instead of being kept
  // for another user.
  EXPECT_EQ(GameData::Instance()._userData->memberId, 0);
  transferGameDataByApple apple;
  // resultType 1 marks a refusal, so Parse gives false and NOPE must not get into GameData.
  EXPECT_FALSE(apple.Parse(Json(R"({"resultType":1,"encryptUserId":"NOPE"})")));
  EXPECT_EQ(GameData::Instance().encryptUserId, "");
}

TEST_F(AccountCommandsTest, AppleRegistrationConfirmation) {
  registerAppleAccount ask;
  ASSERT_TRUE(ask.Parse(Json(R"({"isConfirm":true})")));
  EXPECT_TRUE(ask.isConfirm);
  // A fresh command, so the true of the first can't carry over; a reply without isConfirm must
  // read as false.
  registerAppleAccount done;
  ASSERT_TRUE(done.Parse(Json("{}")));
  EXPECT_FALSE(done.isConfirm);
}

}  // namespace
