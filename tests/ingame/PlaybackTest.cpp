/*
 * Hands single match events to the loaded scene and checks the calls its views record, the guide's
 * last line, the phase and the game's notice commands. The set-up pauses the reading of the queue,
 * so stepping frames moves on the waits that an event has begun. An event that has finished
 * playing clears pauseEvent, which makes a false value the sign that the queue is released. Rows
 * of a case table share one scene, so they first put back the logs, flags or hands that an earlier
 * row may have changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingame/DaifugoScene.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/NavigationView.h"
#include "match/controller/ControllerEvent.h"
#include "match/offline/LocalServer.h"

namespace {

using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::EvtStartGame;
using mallowfen::daifugo::EvtStartTrade;
using mallowfen::daifugo::EvtTurnPlayer;
using mallowfen::daifugo::EvtUpdateRanking;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::Player;
using Class = mallowfen::daifugo::DaifugoConst::Class;
using Cause = EvtUpdateRanking::CAUSE;
using PHASE = DaifugoScene::PHASE;

// Single events played on a loaded offline table, the referee and the
// introduction held back so that only the event under test acts.
class PlaybackTest : public MatchSceneFixture {
 protected:
  void SetUp() override {
    MatchSceneFixture::SetUp();
    // The seats are filled before the scene is loaded, because the scene is built over the match
    // that is already set up.
    SetUpOffline();
    scene = LoadMatch();
    ASSERT_NE(scene, nullptr);
    scene->phase = PHASE::PLAY;
    scene->phase_wait = 0;
    scene->pauseEvent = true;  // the queue is not read; events are played by hand
    game = &Game::Instance();
    // Gives the seats hands that do not overlap: seat 0 holds 101, 201 and 301, seat 3 holds 104,
    // 204 and 304. The local server keeps hands of its own in playerState, so a test that lets a
    // seat move sets those as well.
    for (int i = 0; i < 4; ++i)
      game->GetPlayer(i)->deck = {101 + i, 201 + i, 301 + i};
  }

  DaifugoScene* scene = nullptr;
  Game* game = nullptr;
};

TEST_F(PlaybackTest, StartTradeAsksForTheOwnClassCountAndOpensNoChoiceWithoutATradingClass) {
  struct Case {
    Class cls;
    bool choice;
    const char* text;
  };
  const Case cases[] = {
      {Class::Daifugo, true, "交換するカードを2枚選ぼう！"},
      {Class::Fugo, true, "交換するカードを1枚選ぼう！"},
      {Class::Hinmin, true, "交換するカードを1枚選ぼう！"},
      {Class::Daihinmin, true, "交換するカードを2枚選ぼう！"},
      {Class::Heimin, false, ""},
      {Class::Unknown, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    // The Daihinmin row ends with a choice open, so without these two resets the Heimin row could
    // take that flag and the recorded StartSelectTrade for its own.
    scene->isDuringSelectTrade = false;
    scene->deckView->calls.clear();
    game->MyPlayer()->currentClass = c.cls;
    scene->ExecuteEvent(EvtStartTrade());
    EXPECT_EQ(scene->phase, PHASE::TRADE_CARD);
    EXPECT_TRUE(ui.IsActive("Canvas/Daifugo/exchangeView"));
    EXPECT_EQ(scene->isDuringSelectTrade, c.choice);
    EXPECT_EQ(scene->deckView->Saw("StartSelectTrade"), c.choice);
    EXPECT_EQ(scene->navigationView->lastText, c.text);
  }
  // A START_GAME ends the exchange display.
  scene->ExecuteEvent(EvtStartGame(-1));
  EXPECT_EQ(scene->phase, PHASE::PLAY);
  EXPECT_FALSE(ui.IsActive("Canvas/Daifugo/exchangeView"));
}

TEST_F(PlaybackTest, StartTradeWithAutoPlayGivesTheCardsAtOnce) {
  game->MyPlayer()->currentClass = Class::Daifugo;
  game->MyPlayer()->deck = {101, 102, 203, 304, 1001};
  game->autoActive = true;
  scene->ExecuteEvent(EvtStartTrade());
  EXPECT_FALSE(scene->isDuringSelectTrade);
  // Marks the own trade as done and shown, which is what lets a later trade notice for the own
  // cards be passed over.
  EXPECT_TRUE(game->MyPlayer()->isTraded);
  EXPECT_TRUE(scene->deckView->Saw("ReadyTradeCard 0 2 show"));
  EXPECT_EQ(scene->navigationView->lastText, "他のプレイヤーの選択を待ってるよ。");
}

TEST_F(PlaybackTest, AMiyakoOchiAfterAGoingOutWaitsForItButBesideAFoulFinishPlaysAtOnce) {
  EvtUpdateRanking out;
  out.Add(1, Cause::AGARI);
  out.Add(2, Cause::MIYAKOOCHI);
  scene->ExecuteEvent(out);
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowAgari 1"));
  EXPECT_FALSE(scene->memberInfoView->Saw("ShowMiyakochi 2"));
  // The going-out gets its time first: the miyako-ochi has begun by 0.8 s and has released the
  // queue by 2.1 s in all.
  frames.StepSeconds(0.8f);
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowMiyakochi 2"));
  // The set-up already left this true, so it shows that nothing has released the queue too early;
  // the false value further down is the real change.
  EXPECT_TRUE(scene->pauseEvent);  // held until the miyako-ochi ends
  frames.StepSeconds(1.3f);
  EXPECT_FALSE(scene->pauseEvent);

  // The log still holds "ShowMiyakochi 2" from the first half, which would satisfy the last check
  // by itself. No frame is stepped after the foul, so both marks must come from within
  // ExecuteEvent.
  scene->memberInfoView->calls.clear();
  EvtUpdateRanking foul;
  foul.Add(3, Cause::HANSOKU);
  foul.Add(2, Cause::MIYAKOOCHI);
  scene->ExecuteEvent(foul);
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowHansoku 3"));
  EXPECT_TRUE(scene->memberInfoView->Saw("ShowMiyakochi 2"));
}

TEST_F(PlaybackTest, TheStartBannerIsRelativeToTheOwnSeatAndAbsentWithoutAStarter) {
  scene->ExecuteEvent(EvtStartGame(-1));
  frames.StepSeconds(2.2f);
  EXPECT_EQ(scene->fxView->calls.size(), 0u);
  EXPECT_FALSE(scene->pauseEvent);
  // The own seat is 0 here, so seat 3 has the same number counted from the own seat as it has at
  // the table.
  scene->ExecuteEvent(EvtStartGame(3));
  EXPECT_TRUE(scene->fxView->Saw("ShowStart 3"));
}

// A CPU seat thinks 0.8 s while the player is still in play, not once the
// player is out; a seat that passed in the period passes again at once.
TEST_F(PlaybackTest, CpuSeatsWaitWhileThePlayerPlaysAndNotAfterward) {
  struct Case {
    const char* name;
    bool meOut;
    bool passed;
    bool waits;
  };
  const Case cases[] = {
      {"player in play", false, false, true},
      {"player out", true, false, false},
      {"seat passed earlier", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier row ends with a command in the list, and an empty list is how a row tells that
    // the seat is still thinking.
    game->noticeCommands.clear();
    scene->localServer->currentPlayer = 1;
    scene->localServer->handType = mallowfen::daifugo::DaifugoConst::HandType::FREE;
    game->handType = mallowfen::daifugo::DaifugoConst::HandType::FREE;
    // The server's hand for seat 1 is set to the same cards the game shows for it, and is refilled
    // because the row before let this seat move.
    scene->localServer->playerState[1].deck = {102, 202, 302};
    game->MyPlayer()->state = c.meOut ? Player::STATE::AGARI : Player::STATE::INPLAY;
    game->GetPlayer(1)->isPassed = c.passed;
    scene->ExecuteEvent(EvtTurnPlayer(1, c.passed));
    // In the waiting row the list is empty now and at 0.7 s but filled by 0.9 s, which brackets
    // the 0.8 s of thinking. In the other rows it is filled before a single frame has passed.
    EXPECT_EQ(game->noticeCommands.empty(), c.waits);
    frames.StepSeconds(0.7f);
    EXPECT_EQ(game->noticeCommands.empty(), c.waits);
    frames.StepSeconds(0.2f);
    EXPECT_FALSE(game->noticeCommands.empty());
  }
}

// Auto play moves in the turn's own frame for an ordinary account and
// after 1.0 to 1.5 s for an idol's own account.
TEST_F(PlaybackTest, AutoPlayMovesAtOnceExceptForAnIdolsOwnAccount) {
  game->autoActive = true;
  Player* me = game->MyPlayer();
  me->deck = {105, 210};
  scene->localServer->currentPlayer = game->myPlayerIndex;
  scene->localServer->playerState[0].deck = me->deck;
  scene->ExecuteEvent(EvtTurnPlayer(game->myPlayerIndex, false));
  EXPECT_FALSE(scene->isDuringSelectHand);
  EXPECT_FALSE(game->noticeCommands.empty());

  game->noticeCommands.clear();
  me->userType = 7;  // member 7's own account
  scene->localServer->currentPlayer = game->myPlayerIndex;
  scene->ExecuteEvent(EvtTurnPlayer(game->myPlayerIndex, false));
  EXPECT_TRUE(scene->isDuringSelectHand);
  // The delay varies, so the two checks lie outside its range: 0.95 s is below the shortest, and
  // 0.95 + 0.6 = 1.55 s is above the longest.
  frames.StepSeconds(0.95f);
  EXPECT_TRUE(scene->isDuringSelectHand);
  frames.StepSeconds(0.6f);
  EXPECT_FALSE(scene->isDuringSelectHand);
  EXPECT_FALSE(game->noticeCommands.empty());
}

TEST_F(PlaybackTest, TheDealLineNamesAnIdolAtTheTableElseTheOwnClass) {
  struct Case {
    bool honninPresent;
    int myUserType;
    Class cls;
    int guide;
  };
  const Case cases[] = {
      {true, 0, Class::Daihinmin, 51},
      {true, 5, Class::Daihinmin, 50},  // an idol does not greet herself
      {false, 0, Class::Daihinmin, 50},
      {false, 0, Class::Fugo, 49},
      {false, 0, Class::Unknown, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guide);
    game->isHonninPresent = c.honninPresent;
    game->MyPlayer()->userType = c.myUserType;
    game->MyPlayer()->currentClass = c.cls;
    scene->ExecuteEvent(mallowfen::daifugo::EvtDealCard());
    EXPECT_EQ(scene->navigationView->lastGuideId, c.guide);
    EXPECT_TRUE(scene->pauseEvent);  // until the table has dealt
    frames.Step(2);
    EXPECT_FALSE(scene->pauseEvent);
    // The finished deal has cleared the flag; setting it again keeps queued events from running
    // during the next row.
    scene->pauseEvent = true;
  }
}

TEST_F(PlaybackTest, ARepeatedPassMarkAndTheOwnLaterTradeNoticePlayNothing) {
  scene->pauseEvent = false;
  scene->ExecuteEvent(mallowfen::daifugo::EvtPass(2));
  EXPECT_EQ(scene->memberInfoView->Count("ShowPass 2"), 1);
  // Gives the first pass mark time to end, so that the second pass is turned down for being a
  // repeat and not for overlapping.
  frames.StepSeconds(0.7f);
  scene->ExecuteEvent(mallowfen::daifugo::EvtPass(2));
  EXPECT_EQ(scene->memberInfoView->Count("ShowPass 2"), 1);
  EXPECT_FALSE(scene->pauseEvent);

  game->MyPlayer()->isTraded = true;  // chosen and shown already
  scene->ExecuteEvent(mallowfen::daifugo::EvtReadyTrade(game->myPlayerIndex, 3, {101, 102}));
  EXPECT_FALSE(scene->deckView->Saw("ReadyTradeCard 0 2 show"));
  scene->ExecuteEvent(mallowfen::daifugo::EvtReadyTrade(3, game->myPlayerIndex, {303}));
  // The record names the giving seat and the number of cards, then "show" when the own seat takes
  // part; the trade between seats 1 and 2 below is recorded without it.
  EXPECT_TRUE(scene->deckView->Saw("ReadyTradeCard 3 1 show"));
  scene->ExecuteEvent(mallowfen::daifugo::EvtReadyTrade(1, 2, {204}));
  EXPECT_TRUE(scene->deckView->Saw("ReadyTradeCard 1 1"));
}

// Fast play counts a move within 1 s of the turn's base time starting to
// run, up to the event's cap, in the fast-play event only.
TEST_F(PlaybackTest, FastPlayCountsQuickMovesUpToTheCap) {
  struct Case {
    int eventType;
    float timeBase;
    int before;
    int after;
  };
  const Case cases[] = {
      {4, 4.5f, 0, 1},  // quick
      {4, 4.0f, 0, 1},  // just within the second
      {4, 3.5f, 0, 0},  // too slow
      {4, 4.8f, 2, 2},  // at the cap
      {1, 4.8f, 0, 0},  // another event
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeBase);
    game->basicEventType = c.eventType;
    game->basicEventParam2 = 2;
    // A larger value means a quicker move: 4.0 still counts and 3.5 does not. The cap is 2, so a
    // quick move at 2 leaves the count at 2.
    game->timeBase = c.timeBase;
    game->hayauchiCount = c.before;
    // OnSelectHand acts while this flag is up and lowers it, so it is raised again for each row.
    // In the first row a second move that got through would make the count 2, still within the
    // cap, and so would be noticed.
    scene->isDuringSelectHand = true;
    scene->OnSelectHand(std::vector<int>{101});
    EXPECT_EQ(game->hayauchiCount, c.after);
    EXPECT_FALSE(scene->isDuringSelectHand);
    scene->OnSelectHand(std::vector<int>{101});  // a late second move is ignored
    EXPECT_EQ(game->hayauchiCount, c.after);
  }
}

}  // namespace
