// Profile and friend commands.
#include <gtest/gtest.h>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/applyFriend.h"
#include "api/protocol/breakFriend.h"
#include "api/protocol/cancelApplyFriend.h"
#include "api/protocol/changeIcon.h"
#include "api/protocol/changeName.h"
#include "api/protocol/changeSyogo.h"
#include "api/protocol/checkChangeName.h"
#include "api/protocol/checkSendFriendHeart.h"
#include "api/protocol/createSnsInviteUrl.h"
#include "api/protocol/getFriendInfo.h"
#include "api/protocol/getSnsFriendInviteInfo.h"
#include "api/protocol/replyFriend.h"
#include "api/protocol/searchFriend.h"
#include "api/protocol/selectOshiMember.h"
#include "api/protocol/sendFriendHeart.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;

// Adds nothing of its own; the inherited SetUp gives each test user 7, fixed keys and one known
// table version, which the exact text comparison in Requests depends on.
class ProfileCommandsTest : public apitest::ProtocolFixture {};

// A row passes only if the whole printed request matches, so the order of the keys counts as well
// as their values. The row for icon 12 must end in ,"iconId":12} right after masterVerList, while
// a row with an empty text must end with the common keys and the brace, without a stray comma.
TEST_F(ProfileCommandsTest, Requests) {
  // Declared outside the table because several builders capture it by reference and run later,
  // inside CheckRequests.
  const std::string id("F00D1");
  apitest::CheckRequests({
      {"changeName", [] { return Make<changeName>(std::string("みか\"2")); },
       R"("playerName":"\u307F\u304B\"2")"},
      {"checkChangeName", [] { return Make<checkChangeName>(); }, ""},
      {"changeIcon", [] { return Make<changeIcon>(12); }, R"("iconId":12)"},
      {"changeSyogo", [] { return Make<changeSyogo>(13); }, R"("syogoId":13)"},
      {"selectOshiMember", [] { return Make<selectOshiMember>(4); }, R"("memberId":4)"},
      {"getFriendInfo", [] { return Make<getFriendInfo>(getFriendInfo::recommended); },
       R"("type":4)"},
      {"searchFriend", [&] { return Make<searchFriend>(id); }, R"("targetUserId":"F00D1")"},
      {"applyFriend", [&] { return Make<applyFriend>(id); }, R"("targetUserId":"F00D1")"},
      {"replyFriend", [&] { return Make<replyFriend>(id, false); },
       R"("targetUserId":"F00D1","isAccept":false)"},
      {"breakFriend", [&] { return Make<breakFriend>(id); }, R"("targetUserId":"F00D1")"},
      {"cancelApplyFriend", [&] { return Make<cancelApplyFriend>(id); },
       R"("targetUserId":"F00D1")"},
      {"checkSendFriendHeart", [&] { return Make<checkSendFriendHeart>(id); },
       R"("targetUserId":"F00D1")"},
      {"sendFriendHeart", [&] { return Make<sendFriendHeart>(id, 21); },
       R"("targetUserId":"F00D1","type":21)"},
      {"createSnsInviteUrl", [] { return Make<createSnsInviteUrl>(); }, ""},
      {"getSnsFriendInviteInfo",
       [&] { return Make<getSnsFriendInviteInfo>(id, std::string("tx-9")); },
       R"("inviteUserId":"F00D1","inviteTransactionId":"tx-9")"},
  });
}

// The search result is tied to the success flag, so the three replies cover a hit, a miss that
// still carries an object, and a hit without an object.
TEST_F(ProfileCommandsTest, SearchFriend) {
  searchFriend found;
  ASSERT_TRUE(found.Parse(Json(
      R"({"isSuccessSearch":true,"searchResult":{"userId":"F00D1","playerName":"Rin","status":0}})")));
  EXPECT_TRUE(found.isSuccessSearch);
  ASSERT_TRUE(found.searchResult);
  EXPECT_EQ(found.searchResult->userId, "F00D1");
  EXPECT_EQ(found.searchResult->playerName, "Rin");
  searchFriend nobody;
  // The flag wins over the data: with isSuccessSearch false the object sent along is dropped and
  // the pointer stays empty.
  ASSERT_TRUE(nobody.Parse(Json(R"({"isSuccessSearch":false,"searchResult":{"userId":"F00D1"}})")));
  EXPECT_FALSE(nobody.searchResult);
  searchFriend nullResult;
  // A true flag does not promise a result. Callers have to test the pointer before they read it.
  ASSERT_TRUE(nullResult.Parse(Json(R"({"isSuccessSearch":true,"searchResult":null})")));
  EXPECT_FALSE(nullResult.searchResult);
}

TEST_F(ProfileCommandsTest, InvitationReplies) {
  createSnsInviteUrl url;
  ASSERT_TRUE(
      url.Parse(Json(R"({"urlMessage":"join https://invite.example/?inviteUserId=F00D1"})")));
  EXPECT_EQ(url.urlMessage, "join https://invite.example/?inviteUserId=F00D1");

  // The friend takes precedence over the message. When the reply holds both, the text "expired" is
  // discarded and inviteFriendMsg stays empty, so a screen never has to choose between the two.
  getSnsFriendInviteInfo both;
  ASSERT_TRUE(
      both.Parse(Json(R"({"inviteFriend":{"userId":"F00D1"},"inviteFriendMsg":"expired"})")));
  ASSERT_TRUE(both.inviteFriend);
  EXPECT_EQ(both.inviteFriend->userId, "F00D1");
  EXPECT_EQ(both.inviteFriendMsg, "");
  getSnsFriendInviteInfo message;
  // With a null friend the text is kept, which makes it the explanation for the empty pointer.
  ASSERT_TRUE(message.Parse(Json(R"({"inviteFriend":null,"inviteFriendMsg":"expired"})")));
  EXPECT_FALSE(message.inviteFriend);
  EXPECT_EQ(message.inviteFriendMsg, "expired");
}

}  // namespace
