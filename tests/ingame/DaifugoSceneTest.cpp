#include "ingame/DaifugoScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/media/IngameAssets.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/NavigationView.h"
#include "match/controller/ControllerEvent.h"
#include "match/notice/Command.h"
#include "match/notice/SequentialCommands/NoticePassTurn.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"
#include "match/notice/nonSequentialCommands/NoticePlayerList.h"
#include "match/notice/nonSequentialCommands/NoticeTalk.h"
#include "match/offline/LocalServer.h"
#include "support/LogCapture.h"

namespace {

using mallowfen::daifugo::Command;
using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::EvtDropCard;
using mallowfen::daifugo::EvtPass;
using mallowfen::daifugo::EvtTalk;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::GameController;
using mallowfen::daifugo::NoticePlayerList;
using mallowfen::daifugo::NoticeTalk;
using PHASE = DaifugoScene::PHASE;

// A notice whose execution fails.
class ThrowingNotice : public Command {
 public:
  void Execute(GameController&) override { throw std::runtime_error("broken notice"); }
};

class DaifugoSceneTest : public MatchSceneFixture {
 protected:
  // Guide off (the other toggles show), then auto play on, by taps.
  void SwitchAutoOn() {
    ASSERT_TRUE(ui.StepUntil([&] { return CurtainOpen(); }));
    ASSERT_TRUE(ui.Tap("Canvas/Daifugo/toggles/toggleNavi"));
    ASSERT_FALSE(Game::Instance().guideActive);
    ASSERT_TRUE(ui.Tap("Canvas/Daifugo/toggles/toggleAuto"));
    ASSERT_TRUE(Game::Instance().autoActive);
  }
};

// The main road of an offline match on screen: the referee deals after the
// introduction, CPU seats and auto play move, the end goes to the menu (no
// transaction to report). One notice and one event a frame at most.
TEST_F(DaifugoSceneTest, OfflineMatchWithAutoPlayRunsToItsEndAndLeavesForTheMenu) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  ASSERT_NE(scene, nullptr);
  SwitchAutoOn();
  Game& game = Game::Instance();
  int lastIndex = game.lastCommandIndex;
  bool sawPlay = false;
  int frames_run = 0;
  bool ok = ui.StepUntil(
      [&] {
        if (InMenu()) return true;
        DaifugoScene* s = DaifugoScene::Instance();
        EXPECT_LE(game.lastCommandIndex - lastIndex, 1) << "two notices in one frame";
        lastIndex = game.lastCommandIndex;
        if (s && s->phase == PHASE::PLAY) sawPlay = true;
        ++frames_run;
        return false;
      },
      60 * 600);
  ASSERT_TRUE(ok) << "frames " << frames_run;
  EXPECT_TRUE(sawPlay);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(game.GetPlayer(i), nullptr);
    EXPECT_GE(game.GetPlayer(i)->ranking, 1);
  }
}

// Assets that never arrive hold the match 5 s; the introduction follows 1 s
// later, and the deal after it.
TEST_F(DaifugoSceneTest, AssetsThatNeverArriveHoldTheMatchFiveSecondsThenTheIntroduction) {
  SetUpOffline();
  engine::SceneManager::LoadSceneImmediate("daifugo");
  mallowfen::daifugo::IngameAssets::Instance()->loadingCnt = 1;  // a load that never answers
  DaifugoScene* scene = DaifugoScene::Instance();
  ASSERT_NE(scene, nullptr);
  frames.StepSeconds(4.8f);
  EXPECT_EQ(scene->phase, PHASE::INIT);
  EXPECT_TRUE(Game::Instance().noticeCommands.empty());
  frames.StepSeconds(0.4f);
  EXPECT_EQ(scene->phase, PHASE::INTRODUCTION);
  // The introduction (no strengths to count): 1 s in, 1 s held, 0.6 s out.
  frames.StepSeconds(3.2f);
  EXPECT_TRUE(scene->waitingEventList.empty());
  EXPECT_FALSE(scene->deckView->Saw("StartDealCard false"));
  frames.StepSeconds(1.4f);
  EXPECT_TRUE(scene->deckView->Saw("StartDealCard false"));
}

// Talk and player-list notices are taken wherever they stand, even while an
// animation holds the queue; the own seat's echo shows nothing.
TEST_F(DaifugoSceneTest, TalkNoticesAreTakenAtOnceAndOwnEchoesDropped) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  frames.StepSeconds(7);
  Game& game = Game::Instance();
  scene->StopAllRoutines();
  scene->pauseEvent = true;
  auto blocker = std::make_shared<Command>();
  game.noticeCommands.push_front(blocker);
  game.noticeCommands.push_back(std::make_shared<NoticeTalk>(2, 501));
  game.noticeCommands.push_back(std::make_shared<NoticeTalk>(game.myPlayerIndex, 502));
  game.noticeCommands.push_back(std::make_shared<NoticePlayerList>());
  scene->waitingEventList.clear();
  scene->EnqueueEvent(std::make_unique<EvtPass>(3));
  frames.Step();
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowShutamp 2 501"));
  EXPECT_EQ(scene->waitingEventList.size(), 1u);  // paused: the event waits too
  EXPECT_FALSE(scene->memberInfoView->Saw("ShowPass 3"));
  EXPECT_FALSE(scene->memberInfoView->Saw("ShowShutamp 0 502"));
  ASSERT_FALSE(game.noticeCommands.empty());
  EXPECT_EQ(game.noticeCommands.front(), blocker);  // paused: the sequence waits
  for (const auto& c : game.noticeCommands) {
    EXPECT_EQ(std::dynamic_pointer_cast<NoticeTalk>(c), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<NoticePlayerList>(c), nullptr);
  }
}

// An event naming a seat outside the table reaches no view; the next goes on.
TEST_F(DaifugoSceneTest, EventsForSeatsOutsideTheTableAreDropped) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  frames.StepSeconds(7);
  scene->pauseEvent = false;
  scene->waitingEventList.clear();
  scene->ExecuteEvent(EvtPass(4));
  scene->ExecuteEvent(EvtDropCard(-1, {101}));
  scene->ExecuteEvent(EvtTalk(9, 1));
  EXPECT_FALSE(scene->pauseEvent);
  EXPECT_FALSE(scene->memberInfoView->Saw("ShowPass 4"));
  EXPECT_FALSE(scene->deckView->Saw("DropCard -1 1"));
  scene->ExecuteEvent(EvtPass(2));
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowPass 2"));
  EXPECT_TRUE(scene->pauseEvent);

  // The same through the queue: notices for seats without a player are
  // played, reach no view and stop nothing.
  scene->StopAllRoutines();
  scene->pauseEvent = false;
  Game& game = Game::Instance();
  game.noticeCommands.push_front(std::make_shared<mallowfen::daifugo::NoticePassTurn>(90, -1));
  game.noticeCommands.push_front(std::make_shared<mallowfen::daifugo::NoticeTurnPlayer>(
      91, 6, mallowfen::daifugo::DaifugoConst::HandType::FREE, 0));
  frames.Step(4);
  EXPECT_NE(scene->phase, PHASE::HALT);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
  EXPECT_FALSE(scene->memberInfoView->Saw("RefreshTeban 6"));
}

// A failing notice stops the scene: the dialog, then OK goes to the title.
TEST_F(DaifugoSceneTest, AnExceptionInTheFrameStepShowsTheDialogAndOkGoesToTheTitle) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  frames.StepSeconds(7);
  scene->waitingEventList.clear();
  scene->pauseEvent = false;
  scene->StopAllRoutines();
  support::LogCapture log;
  Game::Instance().noticeCommands.push_front(std::make_shared<ThrowingNotice>());
  frames.Step();
  EXPECT_EQ(scene->phase, PHASE::HALT);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Error, "daifugo: the match halts in its frame step: broken notice"))
      << log.Text();
  EXPECT_FALSE(scene->isReady);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            ConstLanguage::DaifugoScene_Exception);
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"); }));
  ASSERT_TRUE(ui.StepUntil([&] { return InMenu(); }));
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::TITLE);
}

// An online match whose end brings no result reports nothing offline: it
// leaves for the menu, and no endSingleGame goes out for a stale id.
TEST_F(DaifugoSceneTest, OnlineEndWithoutResultSendsNoOfflineReport) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  frames.StepSeconds(7);
  Game::Instance().isOnlineMulti = true;
  GameData::Instance().gameTransactionId = 77;
  scene->OnEndGame();
  EXPECT_EQ(scene->endSingleGameSends, 0);
  ASSERT_TRUE(ui.StepUntil([&] { return InMenu(); }));
  EXPECT_EQ(GameData::Instance().gameTransactionId, 77);
}

// The guide toggle hides the other four; a value equal to the flag changes
// nothing.
TEST_F(DaifugoSceneTest, GuideToggleHidesTheOtherTogglesAndEqualValuesDoNothing) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  ASSERT_TRUE(Game::Instance().guideActive);
  EXPECT_TRUE(ui.IsActive("Canvas/Daifugo/toggles/toggleNavi"));
  EXPECT_FALSE(ui.IsActive("Canvas/Daifugo/toggles/toggleAuto"));
  scene->OnToggleNavi(false);
  for (const char* t : {"toggleShutamp", "toggleAuto", "toggleAutoPass", "toggleProfile"})
    EXPECT_TRUE(ui.IsActive(std::string("Canvas/Daifugo/toggles/") + t)) << t;
  scene->OnToggleAuto(true);
  EXPECT_EQ(scene->navigationView->lastGuideId, 100);
  scene->navigationView->lastGuideId = 0;
  scene->OnToggleAuto(true);  // unchanged: no guide line, no sound
  EXPECT_EQ(scene->navigationView->lastGuideId, 0);
  scene->OnToggleNavi(true);
  EXPECT_FALSE(ui.IsActive("Canvas/Daifugo/toggles/toggleAuto"));
}

// The seats' icons load once per icon; with downloads off only the icons
// are asked for, so the scene is ready without the 5 s wait.
TEST_F(DaifugoSceneTest, SeatsSharingAnIconLoadItOnceAndTheSceneIsReadyAtOnce) {
  SetUpOffline();
  Game& game = Game::Instance();
  const int icons[4] = {901, 901, 902, 0};
  for (int i = 0; i < 4; ++i)
    game.GetPlayer(i)->iconId = icons[i];
  DaifugoScene* scene = LoadMatch();
  auto* assets = mallowfen::daifugo::IngameAssets::Instance();
  ASSERT_NE(assets, nullptr);
  EXPECT_EQ(assets->spriteIconFaces.size(), 2u);
  EXPECT_TRUE(assets->spriteIconFaces.contains(901));
  EXPECT_TRUE(assets->spriteIconFaces.contains(902));
  ASSERT_TRUE(ui.StepUntil([&] { return scene->phase != PHASE::INIT; }, 60));
  EXPECT_TRUE(assets->isReady());
}

// Glowsticks: the first switch of an entry uses one of each entry of that
// glowstick (online), on and off keep the lit list; an index outside the
// deck does nothing.
TEST_F(DaifugoSceneTest, GlowstickSwitchesKeepTheLitListAndUseOneOnTheFirstSwitch) {
  SetUpOffline();
  DaifugoScene* scene = LoadMatch();
  Game& game = Game::Instance();
  game.isOnlineMulti = true;
  game.cyalumeDeck = {{77, 3, 0}, {0, 0, 0}, {77, 2, 0}, {55, 1, 0}};
  game.cyalumeState.clear();
  scene->OnSwitchCyalume(9, true);
  scene->OnSwitchCyalume(-1, true);
  scene->OnSwitchCyalume(1, true);  // an empty slot
  EXPECT_TRUE(game.cyalumeState.empty());
  scene->OnSwitchCyalume(0, true);
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeCnt, 2);
  EXPECT_EQ(game.cyalumeDeck[2].cyalumeCnt, 1);
  EXPECT_EQ(game.cyalumeDeck[0].state, 1);
  scene->OnSwitchCyalume(3, true);
  EXPECT_EQ(game.cyalumeState, (std::vector<int>{0, 3}));
  scene->OnShakeCyalume();
  EXPECT_TRUE(scene->memberInfoView->Saw("ShakeCyalume 0 2"));
  scene->OnSwitchCyalume(0, false);
  EXPECT_EQ(game.cyalumeDeck[0].state, 2);
  EXPECT_EQ(game.cyalumeState, (std::vector<int>{3}));
  scene->OnSwitchCyalume(0, true);  // no longer the first switch: nothing used
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeCnt, 2);
  // Stamps show only while the stamp toggle is on.
  game.showShutamp = false;
  scene->OnSelectShutamp(12);
  EXPECT_FALSE(scene->memberInfoView->Saw("ShowShutamp 0 12"));
  game.showShutamp = true;
  scene->OnSelectShutamp(12);
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowShutamp 0 12"));
  game.isOnlineMulti = false;
}

}  // namespace
