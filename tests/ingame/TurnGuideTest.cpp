/*
 * Checks which guide line the match scene picks when the player's turn comes. The table tests
 * describe a turn as data; Turn writes it into the shared Game and the local player's hand, finds
 * the legal hands and passes them to ShowTebanGuide, whose returned id is compared. The scene
 * remembers the last id in lastTebanGuideId and does not repeat that line, so the loops reset it
 * before each case.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/ConstLanguage.h"
#include "ingame/DaifugoScene.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/views/NavigationView.h"
#include "match/DaifugoConst.h"

namespace {

using mallowfen::daifugo::DaifugoConst;
using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::Game;
using Class = DaifugoConst::Class;
using HandType = DaifugoConst::HandType;

// The guide line of the player's own turn, chosen from the legal hands.
struct TurnCase {
  const char* name;
  // A card is suit * 100 + number, with suits 1 to 4 for spade, heart, club and diamond. Numbers
  // start at 1 for the 3, so 106 is the 8 of spades and 413 the 2 of diamonds; 1001 is a joker.
  std::vector<int> hand;
  Class cls;
  HandType field;
  int fieldNumber;  // handMinNumber of the play on the field
  bool kakumei;
  // The newest play comes first: {4, 3, 0} is a 5 followed by a 6, with no third play.
  std::array<int, 3> history;
  std::array<std::uint8_t, 3> suites;
  // Zero means that no numbered line is given.
  int expected;
};

class TurnGuideTest : public MatchSceneFixture {
 protected:
  int Turn(const TurnCase& c) {
    Game& game = Game::Instance();
    // The first turn of a match has its own prompt, tested separately below.
    game.isFirstTurn = false;
    game.handType = c.field;
    game.handCardNum = c.field == HandType::FREE ? 0 : 1;
    game.handMinNumber = c.fieldNumber;
    game.isKakumei = c.kakumei;
    game.flagShibari = 0;
    game.history_number = c.history;
    game.history_suite = c.suites;
    auto* me = game.MyPlayer();
    me->currentClass = c.cls;
    me->deck = c.hand;
    me->SortDeck();
    // The null selection means that the player has not picked any cards.
    return scene->ShowTebanGuide(me->FindSelectableCards(nullptr));
  }

  void SetUp() override {
    MatchSceneFixture::SetUp();
    SetUpOffline();
    scene = LoadMatch();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use scene
    // without checking it.
    ASSERT_NE(scene, nullptr);
  }

  DaifugoScene* scene = nullptr;
};

// Eleven cards of distinct numbers, no 8, no two of a suit close enough for
// stairs with a joker: nothing but the joker and the progress applies.
const std::vector<int> kPlainEleven = {101, 104, 107, 110, 113, 202, 205, 211, 303, 309, 412};

// Takes its cards by value, so kPlainEleven stays unchanged for the other cases.
std::vector<int> With(std::vector<int> cards, std::initializer_list<int> more) {
  cards.insert(cards.end(), more);
  return cards;
}

TEST_F(TurnGuideTest, SituationsChooseTheirLinesLaterRulesOverridingEarlierOnes) {
  const HandType F = HandType::FREE;
  const HandType S = HandType::SINGLE;
  const TurnCase cases[] = {
      {"no legal hand", {101, 202}, Class::Heimin, S, 13, false, {13, 0, 0}, {}, 72},
      {"8-cut, 2 cards", {106, 201}, Class::Heimin, F, 0, false, {}, {}, 59},
      {"8-cut, 4 cards", {106, 201, 302, 409}, Class::Heimin, F, 0, false, {}, {}, 58},
      {"8 as the last card", {106}, Class::Heimin, F, 0, false, {}, {}, 0},
      {"joker, 3 cards", {1001, 201, 305}, Class::Heimin, F, 0, false, {}, {}, 57},
      {"joker, 9 cards",
       {101, 105, 109, 202, 211, 303, 307, 413, 1001},
       Class::Heimin,
       F,
       0,
       false,
       {},
       {},
       56},
      {"joker, 12 cards, Daifugo",
       With(kPlainEleven, {1001}),
       Class::Daifugo,
       F,
       0,
       false,
       {},
       {},
       60},
      {"joker, 12 cards, Hinmin",
       With(kPlainEleven, {1001}),
       Class::Hinmin,
       F,
       0,
       false,
       {},
       {},
       66},
      {"joker as the last card", {1001}, Class::Heimin, F, 0, false, {}, {}, 0},
      {"leading, triple", {101, 201, 301, 409}, Class::Heimin, F, 0, false, {}, {}, 54},
      {"leading, stairs", {101, 102, 103, 409}, Class::Heimin, F, 0, false, {}, {}, 55},
      {"number lock after 5 and 6", {105, 413}, Class::Heimin, S, 4, false, {4, 3, 0}, {}, 71},
      {"number lock in revolution after 6 and 5",
       {202, 413},
       Class::Heimin,
       S,
       3,
       true,
       {3, 4, 0},
       {},
       71},
      {"one play only: no lock", {105, 413}, Class::Heimin, S, 4, false, {4, 0, 0}, {}, 0},
      {"suit lock", {205, 413}, Class::Heimin, S, 3, false, {3, 2, 0}, {4, 4, 0}, 71},
      {"four, Daifugo", {101, 201, 301, 401, 409}, Class::Daifugo, F, 0, false, {}, {}, 52},
      {"four, Daifugo, revolution",
       {101, 201, 301, 401, 409},
       Class::Daifugo,
       F,
       15,
       true,
       {},
       {},
       53},
      {"four, Hinmin", {101, 201, 301, 401, 409}, Class::Hinmin, F, 0, false, {}, {}, 64},
      {"four, Daihinmin, revolution",
       {101, 201, 301, 401, 409},
       Class::Daihinmin,
       F,
       15,
       true,
       {},
       {},
       65},
      {"spade 3 against a lone joker",
       {101, 409},
       Class::Heimin,
       HandType::SPADE3,
       14,
       false,
       {},
       {},
       70},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset, a case expecting the same id as the one before, such as the two number
    // locks with 71, would get 0.
    scene->lastTebanGuideId = 0;
    EXPECT_EQ(Turn(c), c.expected);
  }
}

TEST_F(TurnGuideTest, ProgressLinesByClassAndSizeShowOnceThenTheEmptyLine) {
  const HandType F = HandType::FREE;
  struct Progress {
    Class cls;
    std::vector<int> hand;
    int expected;
  };
  // The line depends on the group of classes and on the hand size: 3, 5, 8 and 11 cards give 63,
  // 62, 61 and 60 on the upper side and 69, 68, 67 and 66 on the lower. Heimin gets none.
  const Progress cases[] = {
      {Class::Daifugo, {101, 205, 309}, 63},
      {Class::Fugo, {101, 205, 309, 412, 107}, 62},
      {Class::Daifugo, {101, 104, 107, 110, 202, 205, 211, 303}, 61},
      {Class::Daifugo, kPlainEleven, 60},
      {Class::Hinmin, {101, 205, 309}, 69},
      {Class::Daihinmin, {101, 205, 309, 412, 107}, 68},
      {Class::Hinmin, {101, 104, 107, 110, 202, 205, 211, 303}, 67},
      {Class::Hinmin, kPlainEleven, 66},
      {Class::Heimin, {101, 205, 309}, 0},
  };
  for (const Progress& p : cases) {
    SCOPED_TRACE(p.expected);
    scene->lastTebanGuideId = 0;
    const TurnCase c{"", p.hand, p.cls, F, 0, false, {}, {}, 0};
    EXPECT_EQ(Turn(c), p.expected);
    // The same line on the next turn gives way to the empty line.
    EXPECT_EQ(Turn(c), 0);
    EXPECT_EQ(scene->navigationView->lastText, "");
  }
}

TEST_F(TurnGuideTest, TheFirstTurnOfTheMatchAsksForTheDiamondThree) {
  Game& game = Game::Instance();
  auto* me = game.MyPlayer();
  me->deck = {401, 105, 106};
  game.handType = HandType::FREE;
  game.isFirstTurn = true;
  // The prompt is shown although the id is 0, so an id of 0 alone does not mean an empty text.
  EXPECT_EQ(scene->ShowTebanGuide(me->FindSelectableCards(nullptr)), 0);
  EXPECT_EQ(scene->navigationView->lastText, ConstLanguage::DaifugoScene_GuideStartGame);
}

}  // namespace
