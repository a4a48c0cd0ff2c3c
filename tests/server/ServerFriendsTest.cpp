// The friend relations of the reference server as two players meet them:
// new marks until each list clears them, gifts once a day, the account
// type and the friend maximum, and the request an invitation link stands for.
#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

// Every test gets its own server and two new players, so no relation or profile setting carries
// over. The sessions are made by t, which therefore has to stay declared before them.
class ServerFriends : public ::testing::Test {
 protected:
  TestServer t;
  Session a = t.NewPlayer("あや");
  Session b = t.NewPlayer("びび");

  // A reply without resultType counts as -1 and fails as well. The check is not fatal, so the
  // reply still comes back and the test runs on after a failure.
  json Ok(const Session& s, const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // The refusal's text, "" when the command went through.
  std::string Refusal(const Session& s, const std::string& command, const json& own) {
    // Unlike in Ok, a missing resultType counts as success here. A refusal without dialogMsg gives
    // "?", so it cannot pass for the "" of a command that went through.
    json r = t.Call(s, command, own);
    return r.value("resultType", 0) != 0 ? r.value("dialogMsg", "?") : "";
  }
  // Calls the game logic directly rather than the admin route. The player is named by the plain
  // userId, while commands between players name the other one by encryptUserId.
  void Set(const Session& s, const json& set) {
    t.server.GameLogic().AdminProfile({{"userId", s.userId}, {"set", set}});
  }
  // Gives -1 when the list has no entry of the type, so an expected 0 also demands that the entry
  // is there with a count of zero.
  static int Badge(const json& reply, int type) {
    for (const auto& b : reply["userInfo"]["userIconBudgeList"])
      if (b["budgeType"] == type) return b["dispCnt"];
    return -1;
  }
  // Both steps go through Ok, so neither player may be in a state that refuses them, such as
  // userType 2 or a full friend list.
  void BecomeFriends() {
    Ok(a, "applyFriend", {{"targetUserId", b.encryptUserId}});
    Ok(b, "replyFriend", {{"targetUserId", a.encryptUserId}, {"isAccept", true}});
  }
};

TEST_F(ServerFriends, RequestsAndFriendsAreNewUntilTheirListClearsThem) {
  Ok(a, "applyFriend", {{"targetUserId", b.encryptUserId}});
  // Type 2 reads the pending requests, counted by badge 6; type 1 further down reads the friends,
  // counted by badge 5.
  json pending = Ok(b, "getFriendInfo", {{"type", 2}});
  ASSERT_EQ(pending["userInfo"]["friendPendingList"].size(), 1u);
  EXPECT_TRUE(pending["userInfo"]["friendPendingList"][0]["isNew"].get<bool>());
  EXPECT_EQ(Badge(pending, 6), 1);
  Ok(b, "resetNewFlg", {{"targetType", 6}, {"targetId", 0}});
  pending = Ok(b, "getFriendInfo", {{"type", 2}});
  EXPECT_FALSE(pending["userInfo"]["friendPendingList"][0]["isNew"].get<bool>());

  Ok(b, "replyFriend", {{"targetUserId", a.encryptUserId}, {"isAccept", true}});
  json list = Ok(a, "getFriendInfo", {{"type", 1}});
  ASSERT_EQ(list["userInfo"]["userFriendList"].size(), 1u);
  EXPECT_TRUE(list["userInfo"]["userFriendList"][0]["isNew"].get<bool>());
  EXPECT_EQ(Badge(list, 5), 1);
  // Only a clears its list here, which is why b still counts one new friend at the end.
  Ok(a, "resetNewFlg", {{"targetType", 5}, {"targetId", 0}});
  list = Ok(a, "getFriendInfo", {{"type", 1}});
  EXPECT_FALSE(list["userInfo"]["userFriendList"][0]["isNew"].get<bool>());
  EXPECT_EQ(Badge(list, 5), 0);
  // The other side's marks are its own.
  EXPECT_EQ(Badge(Ok(b, "getFriendInfo", {{"type", 1}}), 5), 1);
}

TEST_F(ServerFriends, AGiftTodayTakesAwayTheGiftButtonAndTheCardCarriesTheProfile) {
  // Set before the friendship, so this also shows that an account of type 3 may accept, where type
  // 2 is refused in the next test.
  Set(b, {{"userType", 3}});
  BecomeFriends();
  json f = Ok(a, "getFriendInfo", {{"type", 1}})["userInfo"]["userFriendList"][0];
  EXPECT_TRUE(f["canSendHeart"].get<bool>());
  EXPECT_EQ(f["userType"], 3);
  const std::string lastPlay = f["lastPlayMsg"];
  EXPECT_EQ(lastPlay.find("最終プレイ"), std::string::npos) << lastPlay;
  Ok(a, "sendFriendHeart", {{"targetUserId", b.encryptUserId}, {"type", 21}});
  json after = Ok(a, "getFriendInfo", {{"type", 1}});
  EXPECT_FALSE(after["userInfo"]["userFriendList"][0]["canSendHeart"].get<bool>());
  // A lower bound rather than an exact value, since seconds may pass between the gift and this
  // read.
  EXPECT_GT(after["userData"]["remainSecH"].get<int>(), 590);
}

TEST_F(ServerFriends, IdolAccountsMayNotAcceptRequestOrReleaseButMayRejectAndWithdraw) {
  const std::string refusal = "このアカウントでは\nこの機能を使用することができません。";
  // The request has to be pending before a becomes type 2, or there would be nothing for a to
  // accept or reject.
  Ok(b, "applyFriend", {{"targetUserId", a.encryptUserId}});
  Set(a, {{"userType", 2}});
  EXPECT_EQ(Ok(a, "timeProc")["userData"]["userType"], 2);
  EXPECT_EQ(Refusal(a, "replyFriend", {{"targetUserId", b.encryptUserId}, {"isAccept", true}}),
            refusal);
  EXPECT_EQ(Refusal(a, "applyFriend", {{"targetUserId", b.encryptUserId}}), refusal);
  Ok(a, "replyFriend", {{"targetUserId", b.encryptUserId}, {"isAccept", false}});
  // Type 1 lets a send the request inside BecomeFriends; type 2 then returns so that only the
  // release is refused.
  Set(a, {{"userType", 1}});
  BecomeFriends();
  Set(a, {{"userType", 2}});
  EXPECT_EQ(Refusal(a, "breakFriend", {{"targetUserId", b.encryptUserId}}), refusal);
  EXPECT_EQ(Ok(a, "getFriendInfo", {{"type", 1}})["userInfo"]["userFriendList"].size(), 1u);
}

TEST_F(ServerFriends, TheMaximumHoldsOnRequestAndAcceptance) {
  // Sent while both maximums still allow it, so the refusals below come from the acceptance alone.
  Ok(a, "applyFriend", {{"targetUserId", b.encryptUserId}});
  // With a maximum of 0 the list is full without a single friend, which saves filling it with
  // players.
  Set(b, {{"maxFriendCnt", 0}});
  EXPECT_EQ(Ok(b, "timeProc")["userData"]["maxFriendCnt"], 0);
  EXPECT_EQ(Refusal(b, "replyFriend", {{"targetUserId", a.encryptUserId}, {"isAccept", true}}),
            "フレンド数が上限に達しています。");
  Set(b, {{"maxFriendCnt", 50}});
  Set(a, {{"maxFriendCnt", 0}});
  // Answers the same request again: the first refusal left it pending, and now the text names the
  // other side's limit.
  EXPECT_EQ(Refusal(b, "replyFriend", {{"targetUserId", a.encryptUserId}, {"isAccept", true}}),
            "相手のフレンド数が上限に達しています。");
  Session c = t.NewPlayer("しい");
  EXPECT_EQ(Refusal(a, "applyFriend", {{"targetUserId", c.encryptUserId}}),
            "フレンド数が上限に達しています。");
}

TEST_F(ServerFriends, AnInvitationLinkIsARequestTheInvitationAnswers) {
  json url = Ok(a, "createSnsInviteUrl");
  const std::string text = url["urlMessage"];
  // The marker is 20 characters long, so the id starts right behind it. It is taken up to the end
  // of the text and must therefore come last in the message.
  const std::string txn = text.substr(text.find("inviteTransactionId=") + 20);
  json info = Ok(b, "getSnsFriendInviteInfo",
                 {{"inviteUserId", a.encryptUserId}, {"inviteTransactionId", txn}});
  ASSERT_TRUE(info["inviteFriend"].is_object());
  EXPECT_EQ(info["inviteFriend"]["userId"], a.encryptUserId);
  // No applyFriend was sent before this; the link takes its place and b can accept straight away.
  Ok(b, "replyFriend", {{"targetUserId", a.encryptUserId}, {"isAccept", true}});
  EXPECT_EQ(Ok(a, "getFriendInfo", {{"type", 1}})["userInfo"]["userFriendList"].size(), 1u);
  info = Ok(b, "getSnsFriendInviteInfo",
            {{"inviteUserId", a.encryptUserId}, {"inviteTransactionId", txn}});
  EXPECT_TRUE(info["inviteFriend"].is_null());
  EXPECT_EQ(info["inviteFriendMsg"], "すでにフレンドです。");
}

}  // namespace
}  // namespace refserver::testing
