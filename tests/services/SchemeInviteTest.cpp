// A friend invitation from one player's link resolved by another player, as
// Home will: the link carries the ids, SchemeManager hands them out once and
// getSnsFriendInviteInfo finds the inviter at the reference server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/Client.h"
#include "api/protocol/createSnsInviteUrl.h"
#include "api/protocol/getSnsFriendInviteInfo.h"
#include "data/GameData.h"
#include "data/model/userFriend.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/LaunchLinks.h"
#include "services/scheme/SchemeManager.h"
#include "support/ScreenTest.h"

namespace {

// Puts a LaunchLinks and a SchemeManager of its own on top of the screen fixture, so that one test
// can play both the inviting and the invited player.
class SchemeInviteTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns only from that function, so it has to
    // be checked again here. manager then stays null, which TearDown allows for.
    if (IsSkipped() || HasFatalFailure()) return;
    auto l = std::make_unique<platform::LaunchLinks>();
    // The raw pointer is taken before the move, since Install receives the ownership.
    links = l.get();
    platform::LaunchLinks::Install(std::move(l));
    manager =
        &engine::SceneManager::CreateRoot("SchemeManager").AddComponent<scheme::SchemeManager>();
  }
  void TearDown() override {
    if (manager) manager->node().DestroyImmediate();
    platform::LaunchLinks::Install(nullptr);
    ScreenTest::TearDown();
  }
  // Turns an asynchronous client call into a blocking one: send starts the request with a
  // callback, then frames are stepped until the callback has run. The callback writes to locals by
  // reference, so the wait must stay inside this function.
  template <class Send>
  ClientBase::ProtocolPtr Call(Send send) {
    bool done = false;
    ClientBase::ProtocolPtr reply;
    ClientBase::RESULTTYPE result = ClientBase::API_FIALED;
    EXPECT_TRUE(send([&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr p) {
      result = r;
      reply = p;
      done = true;
    }));
    EXPECT_TRUE(ui.StepUntil([&] { return done; }));
    EXPECT_EQ(result, ClientBase::SUCCESS);
    return reply;
  }
  platform::LaunchLinks* links = nullptr;
  scheme::SchemeManager* manager = nullptr;
};

TEST_F(SchemeInviteTest, InvitationLinkFindsTheInviter) {
  auto invite = std::dynamic_pointer_cast<mallowfen::protocol::createSnsInviteUrl>(
      Call([&](auto cb) { return client().CreateSnsInviteUrl(cb); }));
  ASSERT_TRUE(invite);
  const std::string& message = invite->urlMessage;
  const auto at = message.find("https://");
  ASSERT_NE(at, std::string::npos);
  const std::string url = message.substr(at);

  // Another player on another device opens the game through the link.
  GameData::Instance().Clear();
  // The second player is set up in order, each Call waiting for its reply before the next request:
  // device key, user, login.
  Call([&](auto cb) { return client().CreateDeviceKey(cb); });
  Call([&](auto cb) { return client().CreateUser("ともだち", 0, cb); });
  Call([&](auto cb) {
    int error = 0;
    return client().Login(error, cb);
  });
  links->SetLaunchUrl(url);

  std::string userId, transactionId;
  manager->GetSchemeData(userId, transactionId);
  ASSERT_FALSE(userId.empty());
  ASSERT_FALSE(transactionId.empty());
  // The cast gives null for a reply of another type, so the next check catches a wrong reply as
  // well as a missing one.
  auto info = std::dynamic_pointer_cast<mallowfen::protocol::getSnsFriendInviteInfo>(
      Call([&](auto cb) { return client().GetSnsFriendInviteInfo(userId, transactionId, cb); }));
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->inviteFriend) << info->inviteFriendMsg;
  EXPECT_EQ(info->inviteFriendMsg, "");
  EXPECT_EQ(info->inviteFriend->playerName, "テスト");  // the fixture's player

  // Handed out once: the launch link was cleared.
  std::string again, againTx;
  manager->GetSchemeData(again, againTx);
  EXPECT_TRUE(again.empty());
  EXPECT_TRUE(againTx.empty());
}

}  // namespace
