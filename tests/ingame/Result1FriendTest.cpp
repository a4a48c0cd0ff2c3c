// The friend request from a row of the first result screen, through the
// game's Client against the reference server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/SceneManager.h"
#include "ingame/views/Result1/Result1.h"
#include "ingame/views/Result1/Result1_member.h"
#include "match/Game.h"
#include "match/GameResult.h"
#include "match/GameSetup.h"
#include "match/Player.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/PopupLayer.h"

namespace {

using mallowfen::daifugo::Game;
using mallowfen::daifugo::GameResult;
using mallowfen::daifugo::Result1;
using mallowfen::daifugo::Result1_member;

const std::string kRow = "Canvas/Result1/members/item0";

// The winner (seat 1, another player) offers a request; the local player
// came second.
class Result1FriendTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    mallowfen::daifugo::SinglePlaySetup setup;
    setup.guideMemberId = 1;
    for (int i = 0; i < 4; ++i) {
      mallowfen::daifugo::SeatInfo seat;
      seat.playerId = i == 0 ? 0 : 100 + i;
      seat.playerName = "seat" + std::to_string(i);
      setup.memberInfoList.push_back(seat);
    }
    ASSERT_TRUE(Game::Instance().InitSinglePlay(setup, {}));
    Game::Instance().GetPlayer(1)->userId = "F00D1";
    auto result = std::make_shared<GameResult>();
    result->seatIndexes = {1, 0, 2, 3};
    result->friendState = {11, 10, 0, 0};
    screen = &engine::Instantiate(mallowfen::daifugo::Result1Template(), canvas);
    screen->Show(result, [] {});
    // The popups above the match's screens, as in the match scene.
    PopupLayer::Build(canvas);
    row = screen->members[0].get();
    // The row has slid in.
    ASSERT_TRUE(ui.StepUntil([&] { return row->node().transform().localPosition.x < 1; }));
  }

  void TearDown() override {
    Game::Instance().EndGame();
    support::ScreenTest::TearDown();
  }

  Result1* screen = nullptr;
  Result1_member* row = nullptr;
};

TEST_F(Result1FriendTest, AnAcceptedRequestKeepsTheSentMark) {
  api.Reply("applyFriend", "{}");
  ASSERT_TRUE(ui.Tap(kRow + "/btn_friend_on"));
  EXPECT_FALSE(ui.IsActive(kRow + "/btn_friend_on"));
  EXPECT_TRUE(ui.IsActive(kRow + "/btn_friend_off"));
  // A second request while the first runs is not sent.
  row->OnButtonFriend();
  ASSERT_TRUE(ui.StepUntil([&] { return !row->isDuringApplyFriend; }));
  ui.Step(5);
  EXPECT_EQ(api.Count("applyFriend"), 1);
  EXPECT_EQ(api.Keys("applyFriend"), R"("targetUserId":"F00D1")");
  EXPECT_FALSE(ui.IsActive(kRow + "/btn_friend_on"));
  EXPECT_TRUE(ui.IsActive(kRow + "/btn_friend_off"));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogNetError"), nullptr);
}

// A refused request (scripted, then the server's own refusal of a player
// it does not know) shows the error and, once it is closed, offers the
// request again.
TEST_F(Result1FriendTest, AFailedRequestRestoresTheRowAfterTheDialog) {
  for (bool scripted : {true, false}) {
    if (scripted)
      api.Reply(
          "applyFriend",
          R"({"resultType":1,"resultCode":1,"nextSceneType":1,"dialogMsg":"申請できません。"})");
    ASSERT_TRUE(ui.Tap(kRow + "/btn_friend_on")) << scripted;
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
    // Until the dialog closes the row still shows the request as sent.
    EXPECT_TRUE(ui.IsActive(kRow + "/btn_friend_off"));
    EXPECT_FALSE(ui.IsActive(kRow + "/btn_friend_on"));
    ASSERT_TRUE(
        ui.StepUntil([&] { return ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"); }));
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kRow + "/btn_friend_on"); })) << scripted;
    EXPECT_FALSE(ui.IsActive(kRow + "/btn_friend_off"));
    EXPECT_FALSE(row->isDuringApplyFriend);
    ASSERT_TRUE(ui.StepUntil([&] { return !ui.Find("Canvas/MenuPopup/DialogNetError"); }));
  }
  EXPECT_EQ(api.Count("applyFriend"), 2);
}

// Only a row that offers the request sends one: the local player's row,
// already a friend, asks nothing of the server.
TEST_F(Result1FriendTest, ARowWithoutTheOfferSendsNothing) {
  screen->members[1]->OnButtonFriend();
  ui.Step(30);
  EXPECT_EQ(api.Count("applyFriend"), 0);
  EXPECT_TRUE(ui.IsActive("Canvas/Result1/members/item1/btn_friend_off"));
}

}  // namespace
