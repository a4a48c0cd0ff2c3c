/*
 * Plays the local player's hand through the whole input path: cards are laid under an orthographic
 * camera, pointer events land on their projected centres, and the hand view answers by calling the
 * DeckView, whose recorded calls the tests read back. The state of the field lives in the Game
 * singleton, which SetUp fills and EndGame clears after each test. A test sets the field first,
 * then deals, then opens the choice, because the playable cards are worked out when the choice
 * opens. Card ids are suit times 100 plus a number that starts at 1 for the three, so 401 is the
 * diamond 3 and 109 the spade J; 1001 and 1002 are the jokers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Selectable.h"
#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/PlayerDeckView.h"
#include "ingame/views/TimerView.h"
#include "match/Game.h"
#include "match/MatchRandom.h"
#include "match/Player.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/Layout.h"

namespace {

using mallowfen::daifugo::DeckView;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::Player;
using mallowfen::daifugo::PlayerDeckView;
using mallowfen::daifugo::TimerView;
using mallowfen::daifugo::TrumpCard;
using HandType = mallowfen::daifugo::DaifugoConst::HandType;
using engine::Node;
using engine::Vector2;
using engine::Vector3;

// The local player's hand under a table camera, touched through real
// pointer events at the cards' projected centres.
class PlayerHandTest : public support::HeadlessApp {
 protected:
  // Every field rule starts neutral here because Game is shared by all tests in the process; a
  // test overrides what it needs before the choice opens. The camera, timer and buttons are
  // assigned before Init, so that Init meets a fully wired view.
  void SetUp() override {
    Game& g = Game::Instance();
    g.players[0] = std::make_unique<Player>(0);
    g.myPlayerIndex = 0;
    g.handType = HandType::FREE;
    g.handCardNum = 0;
    g.handMinNumber = 0;
    g.isFirstTurn = false;
    g.isKakumei = false;
    g.flagShibari = 0;
    g.isOnlineMulti = false;
    g.autoPassActive = false;
    camNode.transform().localPosition = {0, 0, -10};
    cam.orthographicSize = 0.8f;
    cam.isMain = true;
    hand.camera = &cam;
    hand.timerView = &timer;
    hand.card_scale = 0.3f;
    // Each card lies over its left neighbour, leaving that one's centre seen.
    hand.card_offset_x = 0.12f;
    // The camera stands at z -10, so a step of -0.001 brings each next card slightly nearer to it
    // and puts it on top.
    hand.card_offset_z = -0.001f;
    hand.node().transform().localPosition = {0, -0.4f, 0};
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    hand.button_drop = MakeButton("button_drop", 150);
    hand.button_cancel = MakeButton("button_cancel", -150);
    hand.button_pass_normal = MakeButton("button_pass_normal", 0);
    hand.button_pass_simple = MakeButton("button_pass_simple", 0);
    // Built at x 150, so the trade test that expects x 0 proves that the view moved it.
    hand.button_exchange = MakeButton("button_exchange", 150);
    hand.Init(&view);
  }
  void TearDown() override { Game::Instance().EndGame(); }

  // Fills both sides: the player's deck as the model and one card node per id for the view, then
  // Refresh lays them out. Call it once per test, since the deck is replaced but view.cards is
  // only appended to.
  void Deal(const std::vector<int>& ids) {
    Player& me = *Game::Instance().players[0];
    me.deck = ids;
    for (int id : ids) {
      Node& n = root.AddChild("card_" + std::to_string(id));
      n.SetLayer(8);
      n.AddComponent<engine::CardRenderer>();
      n.AddComponent<engine::CardCollider>();
      auto& c = n.AddComponent<TrumpCard>();
      c.cardId = id;
      view.cards.push_back(&c);
    }
    hand.Refresh(me);
  }

  // The id must be one that Deal added, because the lookup result is dereferenced directly.
  TrumpCard& Card(int id) { return *view.GetCard(id); }

  engine::Button& MakeButton(const char* name, float x) {
    engine::Image& bg = ui::Image(canvas, name, {.pos = {x, -400}, .size = {160, 80}}, nullptr,
                                  engine::Color::white());
    auto& b = bg.node().AddComponent<engine::Button>();
    b.targetGraphic = bg;
    return b;
  }
  // An unset reference counts as hidden, and so does a button under an inactive parent. Whether
  // the button can be used is a separate question, answered by interactable().
  bool Shown(const engine::Ref<engine::Button>& b) const {
    return b && b->node().activeInHierarchy();
  }

  // Projects the position the card has at this moment. Read it again after any step that may have
  // moved the card, or the pointer will aim at the old place.
  Vector2 At(int id) {
    Vector3 s = cam.WorldToScreenPoint(Card(id).node().position());
    return {s.x, s.y};
  }
  // A tap on the card as it stands now (the selected cards rise first).
  void Tap(int id) {
    ui.TapAt(At(id));
    // Twenty frames let the rise or fall play out before the next tap reads a position.
    ui.Step(20);
  }
  void StartTurn() {
    hand.StartSelectHand(Game::Instance().players[0]->FindSelectableCards(nullptr));
    ui.Step(20);
  }
  // Keeps just the calls that report a decision. Searching backwards from position 0 makes rfind a
  // prefix test, so "EndSelectTradeCard 103 205" matches "EndSelectTrade". The list covers the
  // whole test, so a size of 1 also proves that nothing was sent twice.
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const std::string& c : view.calls)
      if (c.rfind("OnSelect", 0) == 0 || c.rfind("EndSelectTrade", 0) == 0) out.push_back(c);
    return out;
  }

  support::UiDriver ui{app, frames};
  // Members initialise in declaration order: root must stand before the nodes added to it, and
  // camNode before the camera component it carries.
  Node& root = engine::SceneManager::CreateRoot("table");
  Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  Node& camNode = root.AddChild("camera");
  engine::Camera& cam = camNode.AddComponent<engine::Camera>();
  DeckView& view = root.AddChild("DeckView").AddComponent<DeckView>();
  PlayerDeckView& hand = root.AddChild("hand").AddComponent<PlayerDeckView>();
  TimerView& timer = root.AddChild("timer").AddComponent<TimerView>();
};

// The four numbers differ, so no pair exists and a tap changes only its own card. matchedHand
// follows the selection: set while it forms a play, empty again after the release.
TEST_F(PlayerHandTest, ATapSelectsAndATapAgainReleases) {
  Deal({101, 105, 209, 313});
  StartTurn();
  Tap(105);
  EXPECT_TRUE(Card(105).selected);
  EXPECT_EQ(hand.selectedCardList, std::vector<int>{105});
  ASSERT_TRUE(hand.matchedHand.has_value());
  // Raised above its slot along the slot's up.
  EXPECT_GT(Card(105).node().position().y, Card(101).node().position().y + 0.02f);
  Tap(105);
  EXPECT_FALSE(Card(105).selected);
  EXPECT_TRUE(hand.selectedCardList.empty());
  EXPECT_FALSE(hand.matchedHand.has_value());
  Tap(209);
  hand.OnButtonDrop();
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectHand 209"});
  // The choice is over: a second press sends nothing more.
  hand.OnButtonDrop();
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(PlayerHandTest, TheFirstTurnKeepsTheDiamondThree) {
  Game::Instance().isFirstTurn = true;
  // 101 shares number 1 with 401 and can join it in a pair. 104 and 304 also make a pair, but one
  // without the diamond 3, so they stay dark.
  Deal({101, 401, 104, 304});
  StartTurn();
  EXPECT_TRUE(Card(401).selected);
  EXPECT_FALSE(Card(401).selectable);
  Tap(401);
  EXPECT_TRUE(Card(401).selected);
  // The other cards are dark unless a play with the diamond 3 holds them.
  EXPECT_EQ(Card(104).color_type(), TrumpCard::COLOR_TYPE::DARK);
  EXPECT_TRUE(Card(101).selectable);
  hand.OnButtonDrop();
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectHand 401"});
}

TEST_F(PlayerHandTest, TheLastCardOfALeadIsChosenAndCannotBeReleased) {
  Deal({107});
  StartTurn();
  EXPECT_TRUE(Card(107).selected);
  EXPECT_FALSE(Card(107).selectable);
  EXPECT_TRUE(hand.enableDrag);
  // Played by dragging it upward.
  Vector2 from = At(107);
  // World distance is turned into pixels so that the drag length does not depend on the screen
  // size. Screen y grows upward.
  ui.Drag(from, {from.x, from.y + 0.3f * cam.pixelsPerUnit()}, 10);
  ui.Step(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectHand 107"});
}

// The distance that plays a hand lies between the two drags, 0.1 and 0.3 world units. The short
// one must keep the selection, so that the second drag can send both cards together.
TEST_F(PlayerHandTest, AShortDragFallsBackAndALongOnePlays) {
  Deal({103, 203, 309, 410});
  StartTurn();
  Tap(103);
  Tap(203);
  ASSERT_TRUE(hand.matchedHand.has_value());
  Vector2 from = At(203);
  ui.Drag(from, {from.x, from.y + 0.1f * cam.pixelsPerUnit()}, 10);
  ui.Step(20);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(hand.isDragging);
  EXPECT_TRUE(Card(103).selected);
  from = At(203);
  ui.Drag(from, {from.x, from.y + 0.3f * cam.pixelsPerUnit()}, 10);
  ui.Step(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectHand 103 203"});
}

// The field asks for a pair. 103 and 309 have no partner, which leaves 107 with 207 as the only
// answer. The release is tapped on 207, the card the view added itself, to show that either half
// frees both.
TEST_F(PlayerHandTest, AnsweringWithTheOnlyPairCompletesAndReleasesItWhole) {
  Game& g = Game::Instance();
  g.handType = HandType::MULTI;
  g.handCardNum = 2;
  g.handMinNumber = 5;
  Deal({103, 107, 207, 309});
  StartTurn();
  EXPECT_EQ(Card(103).color_type(), TrumpCard::COLOR_TYPE::DARK);
  Tap(107);
  EXPECT_TRUE(Card(207).selected);
  EXPECT_EQ(hand.selectedCardList, (std::vector<int>{107, 207}));
  Tap(207);
  EXPECT_FALSE(Card(107).selected);
  EXPECT_FALSE(Card(207).selected);
  // Dark cards ignore taps.
  Tap(103);
  EXPECT_FALSE(Card(103).selected);
}

TEST_F(PlayerHandTest, AJokerStandsInWithTheSelectedJokerId) {
  Game& g = Game::Instance();
  g.handType = HandType::MULTI;
  g.handCardNum = 2;
  g.handMinNumber = 8;
  Deal({103, 110, 1001, 1002});
  StartTurn();
  Tap(110);
  Tap(1002);
  ASSERT_TRUE(hand.matchedHand.has_value());
  hand.OnButtonDrop();
  ASSERT_EQ(Sent().size(), 1u);
  // Neither 1001 nor 1002 contains the text 1000, so this fails only if that id itself is sent.
  // Which of the two jokers is named stays open here.
  EXPECT_EQ(Sent()[0].find("1000"), std::string::npos) << Sent()[0];
  EXPECT_NE(Sent()[0].find("110"), std::string::npos);
}

TEST_F(PlayerHandTest, NothingPlayablePassesAfterASecondWithAutoPass) {
  Game& g = Game::Instance();
  g.handType = HandType::SINGLE;
  g.handCardNum = 1;
  g.handMinNumber = 13;
  Deal({103, 205});
  g.autoPassActive = false;
  StartTurn();
  ui.Step(120);
  EXPECT_TRUE(Sent().empty());
  hand.EndSelect();
  g.autoPassActive = true;
  // StartTurn is avoided because its own 20 frames would shift the count. The pass must come after
  // frame 50 and by frame 65, around the 60 frames of one second.
  hand.StartSelectHand(g.players[0]->FindSelectableCards(nullptr));
  ui.Step(50);
  EXPECT_TRUE(Sent().empty());
  ui.Step(15);
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectPass"});
}

TEST_F(PlayerHandTest, AnOnlineFreeFieldTimeOutPlaysOneLegalHand) {
  Game& g = Game::Instance();
  g.isOnlineMulti = true;
  g.timeLong = 0.5f;
  Deal({103, 207, 309});
  StartTurn();
  // No two numbers match, so the legal plays are the three singles, and the test accepts whichever
  // is picked. Waiting 360 frames also shows that the time-out sends only once.
  ui.Step(6 * 60);
  ASSERT_EQ(Sent().size(), 1u);
  const std::string sent = Sent()[0];
  EXPECT_TRUE(sent == "OnSelectHand 103" || sent == "OnSelectHand 207" ||
              sent == "OnSelectHand 309")
      << sent;
  EXPECT_FALSE(hand.isSelectingDropCard);
  EXPECT_FALSE(timer.active);
}

// The class is set before the trade opens, and two cards are due. The player picks 205 and the
// time-out adds 103; the result lists them in hand order, not in the order chosen.
TEST_F(PlayerHandTest, ATradeTimeOutCompletesFromTheChoosableList) {
  Game& g = Game::Instance();
  g.isOnlineMulti = true;
  Deal({103, 104, 205, 411});
  g.players[0]->currentClass = mallowfen::daifugo::DaifugoConst::Class::Daifugo;
  hand.StartSelectTrade();
  ui.Step(2);
  ASSERT_EQ(hand.tradeInfo.cardNum, 2);
  Tap(205);
  EXPECT_TRUE(Card(205).selected);
  ui.Step(21 * 60);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], "EndSelectTradeCard 103 205");
}

TEST_F(PlayerHandTest, TheFirstPlayButtonWaitsForALegalPlayWithTheDiamondThree) {
  Game::Instance().isFirstTurn = true;
  Deal({101, 401, 301, 104});
  StartTurn();
  // The diamond 3 alone is a legal play: the button shows at once.
  EXPECT_TRUE(Shown(hand.button_drop));
  Tap(104);  // dark: no play holds it with the diamond 3
  EXPECT_FALSE(Card(104).selected);
  Tap(101);
  EXPECT_TRUE(Shown(hand.button_drop));
  ASSERT_TRUE(ui.Tap(hand.button_drop->node()));
  ui.Step(2);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find("401"), std::string::npos) << Sent()[0];
  EXPECT_NE(Sent()[0].find("101"), std::string::npos) << Sent()[0];
}

TEST_F(PlayerHandTest, TheLastCardShowsACancelButtonThatCannotBeUsed) {
  Deal({107});
  StartTurn();
  EXPECT_TRUE(Shown(hand.button_cancel));
  EXPECT_FALSE(hand.button_cancel->interactable());
  EXPECT_FALSE(Shown(hand.button_pass_normal));  // a lead cannot pass
  // Tap reports that the touch reached the button, not that the button acted, so it is true even
  // for a disabled one.
  ASSERT_TRUE(ui.Tap(hand.button_cancel->node()));
  ui.Step(2);
  EXPECT_TRUE(Card(107).selected);
  ASSERT_TRUE(ui.Tap(hand.button_drop->node()));
  ui.Step(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"OnSelectHand 107"});
}

TEST_F(PlayerHandTest, AStairsNeedingOneJokerTakesTheFirstInHandOrder) {
  Game& g = Game::Instance();
  g.handType = HandType::KAIDAN;
  g.handCardNum = 3;
  g.handMinNumber = 1;
  // 109 and 111 leave one gap, at 110, and the field asks for three cards. One joker completes the
  // hand, so the other has no place left and goes dark.
  Deal({109, 111, 303, 1001, 1002});
  StartTurn();
  // The only stairs with the spade J is J, joker, K: one tap completes it.
  Tap(109);
  EXPECT_TRUE(Card(111).selected);
  ASSERT_TRUE(hand.matchedHand.has_value());
  EXPECT_TRUE(Card(1001).selected);
  EXPECT_FALSE(Card(1002).selected);
  EXPECT_FALSE(Card(1002).selectable);
  EXPECT_EQ(Card(1002).color_type(), TrumpCard::COLOR_TYPE::DARK);
  hand.OnButtonDrop();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find("1001"), std::string::npos) << Sent()[0];
  EXPECT_EQ(Sent()[0].find("1002"), std::string::npos) << Sent()[0];
}

// The jokers are tapped second before first, yet the sent hand names 1001 before 1002: hand order
// decides.
TEST_F(PlayerHandTest, BothJokersStandInFirstBeforeSecond) {
  Deal({105, 1001, 1002});
  StartTurn();
  Tap(105);
  Tap(1002);
  Tap(1001);
  ASSERT_TRUE(hand.matchedHand.has_value());
  hand.OnButtonDrop();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], "OnSelectHand 105 1001 1002");
}

// This class gives fixed cards, here 1001 and 413, so the list to choose from is empty and there
// is nothing to cancel.
TEST_F(PlayerHandTest, ATradeWithNothingToChooseCentresTheExchangeButton) {
  Game& g = Game::Instance();
  Deal({103, 104, 205, 1001, 413});
  g.players[0]->currentClass = mallowfen::daifugo::DaifugoConst::Class::Daihinmin;
  hand.StartSelectTrade();
  ui.Step(2);
  ASSERT_TRUE(hand.tradeInfo.enableSelectList.empty());
  EXPECT_TRUE(Shown(hand.button_exchange));
  EXPECT_FALSE(Shown(hand.button_cancel));
  EXPECT_FLOAT_EQ(hand.button_exchange->node().transform().localPosition.x, 0);
  // The cards to give are marked and already chosen; tapping others does nothing.
  EXPECT_TRUE(Card(1001).selected);
  EXPECT_TRUE(Card(1001).arrow);
  Tap(103);
  EXPECT_FALSE(Card(103).selected);
  ASSERT_TRUE(ui.Tap(hand.button_exchange->node()));
  ui.Step(2);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find("1001"), std::string::npos) << Sent()[0];
  EXPECT_NE(Sent()[0].find("413"), std::string::npos) << Sent()[0];
}

}  // namespace
