/*
 * Calls GameController's notice handlers directly and checks two results: the events that reach a
 * RecordingScene and the state left in the Game singleton. A test sets up four seats by class,
 * deals kHands and often clears the scene, so that the events of its own steps remain. Tests of
 * plays set lastPlayerIndex and call BeginPeriod before DropCard, which gives them a known leader
 * and a fresh field. The rejoin tests feed a list of notices through Ochimodori, where the state
 * moves on but events may be held back.
 */
#include "match/controller/GameController.h"

#include <gtest/gtest.h>

#include "match/Game.h"
#include "match/MatchFixture.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;
using HandType = DaifugoConst::HandType;
using T = ControllerEvent::EVENT_TYPE;
using test::RecordingScene;

// Card codes are suit * 100 + number, and the number is two below the face: 101 and 401 are the 3s
// of spades and diamonds, 106 is an 8, 107 a 9. 1001 and 1002 are the jokers. Seat n holds the
// whole of suit n + 1, so seats 0 and 1 have 14 cards with their joker and seats 2 and 3 have 13.
const std::array<std::vector<int>, 4> kHands = {
    std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 1001},
    std::vector<int>{201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 1002},
    std::vector<int>{301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313},
    std::vector<int>{401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413}};

class GameControllerTest : public ::testing::Test {
 protected:
  // Has to run before Deal: it sets up the Game singleton, which outlives a single test, and gives
  // the controller its scene. mySeat is the local player's seat.
  void SetUpMatch(const std::array<Class, 4>& classes, int mySeat = 0) {
    test::SetUpGame(classes, mySeat);
    controller.Init(&scene);
  }
  void Deal() { controller.DealCard(NoticeDealCard(1, kHands)); }
  Game& game = Game::Instance();
  RecordingScene scene;
  GameController controller;
};

constexpr std::array<Class, 4> kNoClasses = {Class::Heimin, Class::Heimin, Class::Heimin,
                                             Class::Heimin};
// Two pairs trade: seats 0 and 3 give two cards each, seats 1 and 2 one each.
constexpr std::array<Class, 4> kFourClasses = {Class::Daifugo, Class::Fugo, Class::Hinmin,
                                               Class::Daihinmin};

TEST_F(GameControllerTest, DealWithoutTradesStartsTheGameAtTheDiamondThree) {
  SetUpMatch(kNoClasses);
  Deal();
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::DEAL_CARD, T::START_GAME}));
  EXPECT_EQ(scene.At<EvtStartGame>(1).startPlayerIndex, 3);
  EXPECT_EQ(game.currentPlayerIndex, 3);
  EXPECT_EQ(game.lastPlayerIndex, 3);
  EXPECT_TRUE(game.isFirstTurn);
}

// The local player's class alone does not decide: a Heimin local player at a
// table with trading seats still sees the trade start (and gives nothing).
TEST_F(GameControllerTest, HeiminLocalPlayerStillSeesTheTradeOfOthers) {
  // There is one trading pair, seats 1 and 3, so two notices finish the trade and start the game.
  SetUpMatch({Class::Heimin, Class::Daifugo, Class::Heimin, Class::Daihinmin});
  Deal();
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::DEAL_CARD, T::START_TRADE}));
  scene.Clear();
  controller.TradeCard(1, {113, 1001});
  controller.TradeCard(3, {401, 402});
  EXPECT_EQ(scene.Types(),
            (std::vector<T>{T::READY_TRADE, T::READY_TRADE, T::DO_TRADE, T::START_GAME}));
}

TEST_F(GameControllerTest, TradesSwapPairsOnTheSecondNoticeAndStartAfterTheFourth) {
  SetUpMatch(kFourClasses);
  Deal();
  scene.Clear();
  controller.TradeCard(0, {101, 102});  // Daifugo gives to the Daihinmin (seat 3)
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::READY_TRADE}));
  EXPECT_EQ(scene.At<EvtReadyTrade>(0).to, 3);
  controller.TradeCard(1, {201});  // Fugo to Hinmin (seat 2)
  controller.TradeCard(2, {313});
  controller.TradeCard(3, {413, 412});
  // The first notice of a pair raises READY_TRADE alone, the second adds DO_TRADE, and the one
  // that completes the last pair adds START_GAME. Seat 2 completes its pair with seat 1, giving
  // entries 2 and 3; seat 3 completes the other, giving entries 4 to 6.
  EXPECT_EQ(scene.Types(),
            (std::vector<T>{T::READY_TRADE, T::READY_TRADE, T::READY_TRADE, T::DO_TRADE,
                            T::READY_TRADE, T::DO_TRADE, T::START_GAME}));
  // Entry 5 is the second DO_TRADE; its playerIndex0 is the seat whose notice completed the pair.
  EXPECT_EQ(scene.At<EvtDoTrade>(6 - 1).playerIndex0, 3);
  EXPECT_TRUE(game.GetPlayer(0)->HasCard(413));
  EXPECT_FALSE(game.GetPlayer(0)->HasCard(101));
  EXPECT_TRUE(game.GetPlayer(3)->HasCard(102));
  EXPECT_TRUE(game.GetPlayer(2)->HasCard(201));
  EXPECT_TRUE(game.GetPlayer(1)->HasCard(313));
  EXPECT_EQ(game.GetPlayer(0)->deck.size(), 14u);
  // The diamond 3 went nowhere: seat 3 starts.
  EXPECT_EQ(scene.At<EvtStartGame>(6).startPlayerIndex, 3);
  scene.Clear();
  controller.TradeCard(7, {101});  // no such seat
  EXPECT_TRUE(scene.events.empty());
}

// The controller leaves `isTraded` to the match screen: a seat's trade is
// shown once, when its READY_TRADE is played, and the screen skips a seat it
// finds already marked.
TEST_F(GameControllerTest, TradeNoticesLeaveTheShownMarkToTheScreen) {
  SetUpMatch(kFourClasses);
  Deal();
  controller.TradeCard(1, {201});
  controller.TradeCard(2, {313});
  for (int seat : {1, 2})
    EXPECT_FALSE(game.GetPlayer(seat)->isTraded) << seat;
  // The cards have moved although neither seat is marked, so the swap does not wait for isTraded.
  // Seat 0 below shows the other side: a mark already set does not stop its cards from moving.
  EXPECT_TRUE(game.GetPlayer(2)->HasCard(201));
  // The local player's own choice is marked by the screen before its notice.
  game.GetPlayer(0)->isTraded = true;
  controller.TradeCard(0, {101, 102});
  controller.TradeCard(3, {413, 412});
  EXPECT_TRUE(game.GetPlayer(3)->HasCard(102));
  EXPECT_FALSE(game.GetPlayer(3)->isTraded);
}

struct PlayCase {
  const char* name;
  bool kakumei;
  std::vector<int> cards;
  HandType handType;
  // True when the play leads the period; otherwise the field is given the same hand type first, as
  // if an earlier play lay there.
  bool opening;
  std::vector<T> events;
  // Expected game.handMinNumber. For a run it is the lowest number if isKakumei is off after the
  // play and the highest if it is on: 107 to 110 gives 10 when the play turns isKakumei on, and 7
  // when it turns it off.
  int handMinNumber;
  bool kakumeiAfter;
};

// The case's name stands for it in test listings (its bytes, addresses
// included, would differ from run to run).
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

class GameControllerPlayTest : public GameControllerTest,
                               public ::testing::WithParamInterface<PlayCase> {};

TEST_P(GameControllerPlayTest, RaisesTheEffectsAndRecordsTheNumber) {
  const PlayCase& c = GetParam();
  SetUpMatch(kNoClasses);
  Deal();
  game.isKakumei = c.kakumei;
  game.lastPlayerIndex = 0;
  controller.BeginPeriod();
  // This has to come after BeginPeriod, which would clear it with the rest of the field. It makes
  // the play an answer, and a run that answers a run raises no KAIDAN.
  if (!c.opening) game.handType = c.handType;
  scene.Clear();
  controller.DropCard(0, c.cards, c.handType, 0);
  EXPECT_EQ(scene.Types(), c.events);
  EXPECT_EQ(game.handMinNumber, c.handMinNumber);
  EXPECT_EQ(game.isKakumei, c.kakumeiAfter);
  EXPECT_FALSE(game.isFirstTurn);
  EXPECT_EQ(game.lastPlayerIndex, 0);
}

// A joker in a pair does not count, wherever it stands: {107, 1001} and {1001, 107} both give 7.
// Alone it counts as 14. In a run it takes the number of its place: before 103 it is a 2, which
// becomes the expected low end, while after 105 and 104 it is a 3 and the high end 5 is expected,
// as isKakumei is on. Runs of four flip isKakumei, runs of three do not, and a run that contains
// 106 raises HACHIGIRI too.
INSTANTIATE_TEST_SUITE_P(
    Plays, GameControllerPlayTest,
    ::testing::Values(
        PlayCase{"FourStairsOpening",
                 false,
                 {107, 108, 109, 110},
                 HandType::KAIDAN,
                 true,
                 {T::DROP_CARD, T::KAKUMEI, T::KAIDAN},
                 10,
                 true},
        PlayCase{"FourStairsAnswer",
                 false,
                 {103, 104, 105, 106},
                 HandType::KAIDAN,
                 false,
                 {T::DROP_CARD, T::KAKUMEI, T::HACHIGIRI},
                 6,
                 true},
        PlayCase{"FourStairsReturn",
                 true,
                 {110, 109, 108, 107},
                 HandType::KAIDAN,
                 true,
                 {T::DROP_CARD, T::KAKUMEI_KAESI, T::KAIDAN},
                 7,
                 false},
        PlayCase{
            "PairNineJoker", false, {107, 1001}, HandType::MULTI, true, {T::DROP_CARD}, 7, false},
        PlayCase{
            "PairJokerFirst", false, {1001, 107}, HandType::MULTI, true, {T::DROP_CARD}, 7, false},
        PlayCase{"LoneJoker", false, {1001}, HandType::SINGLE, true, {T::DROP_CARD}, 14, false},
        PlayCase{"StairsJokerFirst",
                 false,
                 {1001, 103, 104},
                 HandType::KAIDAN,
                 true,
                 {T::DROP_CARD, T::KAIDAN},
                 2,
                 false},
        PlayCase{"StairsJokerLastUnderRevolution",
                 true,
                 {105, 104, 1001},
                 HandType::KAIDAN,
                 false,
                 {T::DROP_CARD},
                 5,
                 true},
        PlayCase{"SpadeThreeAnswer",
                 false,
                 {101},
                 HandType::SPADE3,
                 false,
                 {T::DROP_CARD, T::SPADE3_KAESI},
                 1,
                 false},
        PlayCase{"EightCut",
                 false,
                 {106},
                 HandType::SINGLE,
                 true,
                 {T::DROP_CARD, T::HACHIGIRI},
                 6,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, OnePlayRaisesItsEventsInOrderAndCountsForTheLocalPlayer) {
  SetUpMatch(kNoClasses);
  Deal();
  game.lastPlayerIndex = 0;
  controller.BeginPeriod();
  scene.Clear();
  // Four 8s with a fresh number and suit lock: every effect of a multiple.
  const std::uint8_t flags = 1 | 2;
  controller.DropCard(0, {106, 206, 306, 406}, HandType::MULTI, flags);
  // Four of a kind flips isKakumei, the new lock flags raise UPDATE_SHIBARI and the 8 raises
  // HACHIGIRI. The order is part of the check.
  EXPECT_EQ(scene.Types(),
            (std::vector<T>{T::DROP_CARD, T::KAKUMEI, T::UPDATE_SHIBARI, T::HACHIGIRI}));
  // This is a reference, so the check after seat 1's play reads the live counters and not an old
  // copy.
  const EndSingleGameParam& c = game.endSingleGameParam;
  EXPECT_EQ(c.kakumeiCnt, 1);
  EXPECT_EQ(c.numberShibariCnt, 1);
  EXPECT_EQ(c.suitShibariCnt, 1);
  EXPECT_EQ(c.gekiShibariCnt, 1);
  EXPECT_EQ(c.hachigiriCnt, 1);
  EXPECT_EQ(game.flagShibari, flags);
  // Another seat's play counts nothing.
  controller.DropCard(1, {206}, HandType::SINGLE, flags);
  EXPECT_EQ(c.hachigiriCnt, 1);
  // The history holds the number of the first card and the suits, newest first.
  EXPECT_EQ(game.history_number[0], 6);
  EXPECT_EQ(game.history_number[1], 6);
  // Suit n sets bit 1 << n, so 106, 206, 306 and 406 give 2, 4, 8 and 16. Seat 1's single is the
  // newest entry and has pushed this play back to index 1.
  EXPECT_EQ(game.history_suite[1], 2 | 4 | 8 | 16);
  EXPECT_EQ(game.fieldHistoryList.size(), 2u);
}

// A screen that takes only some types gets only those, in the same order,
// and the match state moves on as for a screen that takes everything.
TEST_F(GameControllerTest, AScreenThatTakesSomeTypesGetsOnlyThoseAndTheSameState) {
  SetUpMatch(kNoClasses);
  Deal();
  game.lastPlayerIndex = 0;
  controller.BeginPeriod();
  scene.Clear();
  // The mask has one bit for an event type, at the position of the type's own number.
  scene.TakeOnly(1u << static_cast<unsigned>(T::HACHIGIRI) |
                 1u << static_cast<unsigned>(T::KAKUMEI));
  controller.DropCard(0, {106, 206, 306, 406}, HandType::MULTI, 1 | 2);
  controller.TurnPlayer(1, HandType::MULTI, 4);
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::KAKUMEI, T::HACHIGIRI}));
  EXPECT_EQ(game.endSingleGameParam.kakumeiCnt, 1);
  EXPECT_EQ(game.endSingleGameParam.hachigiriCnt, 1);
  EXPECT_TRUE(game.isKakumei);
  EXPECT_EQ(game.flagShibari, 1 | 2);
  EXPECT_EQ(game.currentPlayerIndex, 1);
  ASSERT_EQ(game.fieldHistoryList.size(), 1u);
  EXPECT_EQ(game.fieldHistoryList[0].dropCardList, (std::vector<int>{106, 206, 306, 406}));
  EXPECT_EQ(game.GetPlayer(0)->deck.size(), 13u);  // seat 0 held only the 106 of them
  scene.TakeOnly(~0u);
  // Events left out earlier are not made up for: the list gains just the new DROP_CARD. The flags
  // equal those already on the field, so no UPDATE_SHIBARI comes either.
  controller.DropCard(1, {207}, HandType::SINGLE, 1 | 2);
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::KAKUMEI, T::HACHIGIRI, T::DROP_CARD}));
}

TEST_F(GameControllerTest, ANewPeriodsFieldHistoryHoldsOnlyItsOwnPlays) {
  SetUpMatch(kNoClasses);
  Deal();
  game.lastPlayerIndex = 0;
  controller.BeginPeriod();
  controller.DropCard(0, {103, 203, 303}, HandType::MULTI, 0);
  controller.DropCard(1, {105, 205, 305}, HandType::MULTI, 0);
  controller.EndPeriod();
  controller.BeginPeriod();
  EXPECT_TRUE(game.fieldHistoryList.empty());
  // The lists of the last period are used again for these plays.
  controller.DropCard(1, {1001}, HandType::SINGLE, 0);
  // The plays of the last period had three cards each and these have one and two, so a list
  // refilled without being emptied would show leftover cards below.
  controller.DropCard(2, {402, 1002}, HandType::MULTI, 0);
  ASSERT_EQ(game.fieldHistoryList.size(), 2u);
  EXPECT_EQ(game.fieldHistoryList[0].who, 1);
  EXPECT_EQ(game.fieldHistoryList[0].dropCardList, (std::vector<int>{1001}));
  EXPECT_EQ(game.fieldHistoryList[1].who, 2);
  EXPECT_EQ(game.fieldHistoryList[1].dropCardList, (std::vector<int>{402, 1002}));
}

TEST_F(GameControllerTest, PlaysShownFromListsGivenBackHoldOnlyTheirOwnCards) {
  SetUpMatch(kNoClasses);
  Deal();
  game.lastPlayerIndex = 0;
  controller.BeginPeriod();
  scene.Clear();
  controller.DropCard(0, {103, 203, 303, 403}, HandType::MULTI, 0);
  ASSERT_EQ(scene.At<EvtDropCard>(0).dropCardList, (std::vector<int>{103, 203, 303, 403}));
  // The screen hands the shown list back; the next play's copy reuses it.
  std::vector<int> shown = scene.At<EvtDropCard>(0).dropCardList;
  // GiveBack takes the list by move and leaves the caller's empty. The next play has one card
  // against the former four, so old cards left in the list would show, and the history checks
  // below prove that the first play's record is a list of its own.
  controller.GiveBack(std::move(shown));
  EXPECT_TRUE(shown.empty());
  scene.Clear();
  controller.DropCard(1, {1002}, HandType::SINGLE, 0);
  ASSERT_EQ(scene.Types(), (std::vector<T>{T::DROP_CARD}));
  EXPECT_EQ(scene.At<EvtDropCard>(0).who, 1);
  EXPECT_EQ(scene.At<EvtDropCard>(0).dropCardList, (std::vector<int>{1002}));
  ASSERT_EQ(game.fieldHistoryList.size(), 2u);
  EXPECT_EQ(game.fieldHistoryList[0].dropCardList, (std::vector<int>{103, 203, 303, 403}));
  EXPECT_EQ(game.fieldHistoryList[1].dropCardList, (std::vector<int>{1002}));
}

TEST_F(GameControllerTest, TurnPassAndPeriods) {
  SetUpMatch(kNoClasses, 2);
  Deal();
  scene.Clear();
  controller.TurnPlayer(2, HandType::SPADE3, 1);
  controller.Pass(2);
  controller.TurnPlayer(2, HandType::SINGLE, 1);
  ASSERT_EQ(scene.Types(), (std::vector<T>{T::TURN_PLAYER, T::PASS, T::TURN_PLAYER}));
  // The event stores isPassed as it was when raised, so the first entry still says false after the
  // pass.
  EXPECT_FALSE(scene.At<EvtTurnPlayer>(0).isPassed);
  EXPECT_TRUE(scene.At<EvtTurnPlayer>(2).isPassed);
  // Both turn notices carry 1 as their last argument, so the 2 comes from counting the calls; the
  // pass in between adds nothing.
  EXPECT_EQ(game.turnCount, 2);
  EXPECT_EQ(game.handType, HandType::SINGLE);
  scene.Clear();
  game.isKakumei = true;
  game.lastPlayerIndex = 1;
  controller.EndPeriod();
  controller.BeginPeriod();
  EXPECT_EQ(scene.Types(),
            (std::vector<T>{T::END_PERIOD, T::UPDATE_STATE, T::UPDATE_STATE, T::BEGIN_PERIOD}));
  EXPECT_EQ(game.currentPlayerIndex, 1);
  // With isKakumei on, a fresh field starts at 15, one above the 14 of a lone joker.
  EXPECT_EQ(game.handMinNumber, 15);
  EXPECT_FALSE(game.GetPlayer(2)->isPassed);
  EXPECT_EQ(game.turnCount, 0);
  EXPECT_TRUE(scene.At<EvtUpdateState>(1).isKakumei);
}

TEST_F(GameControllerTest, RankingRaisesEachChangeOnceSortedByCause) {
  SetUpMatch(kFourClasses);
  Deal();
  scene.Clear();
  // The first list holds a cause for each seat, the second a place, and 0 stands for no change.
  // Seat 1 thus gets cause 2, AGARI, at place 1, and seat 3 gets cause 3, MIYAKOOCHI, at place 4.
  controller.UpdateRanking(NoticeRanking(5, {0, 2, 0, 3}, {0, 1, 0, 4}));
  ASSERT_EQ(scene.Types(), (std::vector<T>{T::UPDATE_RANKING}));
  const auto& list = scene.At<EvtUpdateRanking>(0).updateList;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].who, 1);
  EXPECT_EQ(list[0].cause, EvtUpdateRanking::CAUSE::AGARI);
  EXPECT_EQ(list[1].who, 3);
  EXPECT_EQ(list[1].cause, EvtUpdateRanking::CAUSE::MIYAKOOCHI);
  EXPECT_EQ(game.GetPlayer(3)->deck.size(), 13u);  // live match: the screen discards them
  scene.Clear();
  // A repeated AGARI raises nothing even with a new place; a foul that moves
  // up and a dropped seat that moves are place changes.
  controller.UpdateRanking(NoticeRanking(6, {1, 2, 0, 3}, {4, 2, 0, 4}));
  // Seat 0 keeps cause 1 but moves from place 4 to 3, which is reported as UPDATE and not as a
  // second HANSOKU.
  controller.UpdateRanking(NoticeRanking(7, {1, 2, 0, 3}, {3, 2, 0, 4}));
  ASSERT_EQ(scene.Types(), (std::vector<T>{T::UPDATE_RANKING, T::UPDATE_RANKING}));
  EXPECT_EQ(scene.At<EvtUpdateRanking>(0).updateList.size(), 1u);
  EXPECT_EQ(scene.At<EvtUpdateRanking>(0).updateList[0].cause, EvtUpdateRanking::CAUSE::HANSOKU);
  EXPECT_EQ(scene.At<EvtUpdateRanking>(1).updateList[0].cause, EvtUpdateRanking::CAUSE::UPDATE);
  // The repeated AGARI carried place 2, but the place from the first one stands.
  EXPECT_EQ(game.GetPlayer(1)->ranking, 1);
  EXPECT_EQ(game.GetPlayer(0)->ranking, 3);
  EXPECT_EQ(game.GetPlayer(0)->rankingLast, 4);
  scene.Clear();
  // The causes and places are the same under a new command number, so there is nothing to raise.
  controller.UpdateRanking(NoticeRanking(8, {1, 2, 0, 3}, {3, 2, 0, 4}));
  EXPECT_TRUE(scene.events.empty());
}

TEST_F(GameControllerTest, RejoinAfterPlayBeganReplaysSilently) {
  SetUpMatch(kNoClasses);
  OchimodoriSetup dat;
  dat.commandList = {
      std::make_shared<NoticeDealCard>(10, kHands), std::make_shared<NoticeBeginPeriod>(11),
      std::make_shared<NoticeTurnPlayer>(12, 3, HandType::FREE, 0),
      std::make_shared<NoticeDropCard>(13, 3, 12, std::vector<int>{401}, HandType::SINGLE, 0),
      std::make_shared<NoticeTurnPlayer>(14, 0, HandType::SINGLE, 1)};
  dat.remainChoukoTime = 12.5f;
  game.noticeCommands.push_back(std::make_shared<NoticeBeginPeriod>(15));
  // The list holds a BeginPeriod, so the result is true and the replay is silent. The deal and
  // trades of the next test give false.
  EXPECT_TRUE(controller.Ochimodori(&dat));
  EXPECT_TRUE(scene.events.empty());
  EXPECT_FALSE(controller.inOchimodori);
  // Of commands 10 to 14 the first four are replayed and 14 is held back, so the index stops at
  // 13. The held one goes to the front of the queue, ahead of command 15, which was already
  // waiting; the other way round the two would be out of order.
  EXPECT_EQ(game.lastCommandIndex, 13);
  EXPECT_FALSE(game.GetPlayer(3)->HasCard(401));
  EXPECT_EQ(game.handMinNumber, 1);
  EXPECT_FLOAT_EQ(game.timeLong, 12.5f);
  ASSERT_EQ(game.noticeCommands.size(), 2u);
  EXPECT_EQ(game.noticeCommands.front(), dat.commandList.back());
}

TEST_F(GameControllerTest, RejoinBeforePlayShowsTheDealAndTrades) {
  SetUpMatch({Class::Heimin, Class::Daifugo, Class::Heimin, Class::Daihinmin});
  OchimodoriSetup dat;
  dat.commandList = {std::make_shared<NoticeDealCard>(1, kHands),
                     std::make_shared<NoticeTradeCard>(2, 1, std::vector<int>{201, 202}),
                     std::make_shared<NoticeTradeCard>(3, 3, std::vector<int>{413, 412})};
  EXPECT_FALSE(controller.Ochimodori(&dat));
  // Here the replayed commands do raise their events: DEAL_CARD and START_TRADE from the deal,
  // READY_TRADE from the first trade. Command 3 is held back, so the pair is not complete and no
  // DO_TRADE appears.
  EXPECT_EQ(scene.Types(), (std::vector<T>{T::DEAL_CARD, T::START_TRADE, T::READY_TRADE}));
  EXPECT_EQ(game.lastCommandIndex, 2);
  EXPECT_EQ(game.noticeCommands.front(), dat.commandList.back());
  // Nothing to replay.
  scene.Clear();
  OchimodoriSetup empty;
  EXPECT_FALSE(controller.Ochimodori(&empty));
  EXPECT_FALSE(controller.Ochimodori(nullptr));
  EXPECT_TRUE(scene.events.empty());
}

TEST_F(GameControllerTest, EventsAreDroppedWhileReplaying) {
  SetUpMatch(kNoClasses);
  // Set by hand, because Ochimodori has switched it off again by the time it returns.
  controller.inOchimodori = true;
  Deal();
  // Seat 0 gets cause 3 at place 4 and loses its 14 cards at once. In the live ranking test a seat
  // with the same cause keeps its 13, because there the screen discards them.
  controller.UpdateRanking(NoticeRanking(2, {3, 0, 0, 0}, {4, 0, 0, 0}));
  EXPECT_TRUE(scene.events.empty());
  // A dropped seat's cards go during a replay.
  EXPECT_TRUE(game.GetPlayer(0)->deck.empty());
}

}  // namespace
}  // namespace mallowfen::daifugo
