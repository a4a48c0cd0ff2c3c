/*
 * Checks the table's cards layer by layer without a window: a single card's face, tint and timed
 * moves, then a hand's slots, order and trades, then the field pile. The hand and field fixtures
 * extend the card fixture, so their components hang under the same root node that MakeCard fills.
 * Tests advance time themselves, through Step on one card or on the field, or through frames for
 * the whole scene. That lets them read a state between two steps and compare it with values worked
 * out from the layout geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckLayout.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FieldDeck.h"
#include "match/Game.h"
#include "match/MatchRandom.h"
#include "match/Player.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::Quaternion;
using engine::Vector3;
using mallowfen::daifugo::CardLayout;
using mallowfen::daifugo::DeckView;
using mallowfen::daifugo::FieldDeck;
using mallowfen::daifugo::OtherDeckView;
using mallowfen::daifugo::TrumpCard;
using Look = TrumpCard::COLOR_TYPE;

constexpr float kPi = std::numbers::pi_v<float>;

// The tolerance is absolute and applies to each axis by itself, so a failure names the axis that
// is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CardTableTest : public support::HeadlessApp {
 protected:
  // As a base class member this exists before the hand or field member of a derived fixture is
  // initialised from it.
  Node& root = engine::SceneManager::CreateRoot("table");

  // Cards hang under root unless a parent is given. The id has to be set before UpdateUV, which
  // picks the face from cardId and remembers it in lastCardId.
  TrumpCard& MakeCard(int id, Node* parent = nullptr) {
    Node& n = (parent ? *parent : root).AddChild("card_" + std::to_string(id));
    n.AddComponent<engine::CardRenderer>();
    n.AddComponent<engine::CardCollider>();
    auto& card = n.AddComponent<TrumpCard>();
    card.cardId = id;
    card.UpdateUV();
    return card;
  }
};

// --- card faces

TEST_F(CardTableTest, FacesComeFromTheAtlasCellOfTheCard) {
  // The suited cases follow (suit - 1) * 13 + (number + 1) % 13: 413 gives 39 + 14 % 13 = 40, and
  // 411 gives 39 + 12 = 51. Both jokers share face 52, and 500 and 7, which name no card, fall
  // back to 0.
  struct Case {
    int id;
    int face;
  };
  // Numbers 1..13 stand for 3 .. K, A, 2; faces run A, 2, 3 .. K per suit.
  const Case cases[] = {{112, 0},  {113, 1},   {101, 2},   {201, 15}, {413, 40},
                        {411, 51}, {1001, 52}, {1002, 52}, {500, 0},  {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TrumpCard::FaceIndex(c.id), c.face);
  }
  // The joker's face sits at column 7, row 5: face corners move by 7 cells
  // right and 5 cells down; the back keeps its coordinates.
  TrumpCard& joker = MakeCard(1001);
  const auto& orig = joker.meshRenderer->originalUv();
  const auto& uv = joker.meshRenderer->uv();
  for (std::size_t i = 0; i < uv.size(); ++i) {
    SCOPED_TRACE(i);
    // Corners are told apart by their original v: at 5/6 or above they belong to the face, and
    // going down a row lowers v. Face 52 is 5 * 9 + 7, hence row 5 and column 7 with nine cells to
    // a row.
    if (orig[i].y >= 5.0f / 6.0f) {
      EXPECT_NEAR(uv[i].x, orig[i].x + 7 * 110.0f / 1024, 1e-6f);
      EXPECT_NEAR(uv[i].y, orig[i].y - 5 * 170.0f / 1024, 1e-6f);
    } else {
      EXPECT_EQ(uv[i].x, orig[i].x);
      EXPECT_EQ(uv[i].y, orig[i].y);
    }
  }
  EXPECT_EQ(joker.lastCardId, 1001);
}

TEST_F(CardTableTest, TheSameIdAgainLeavesTheCoordinatesAlone) {
  TrumpCard& card = MakeCard(203);
  // This is a copy, so the changed corner reaches the mesh only through SetUv.
  auto marked = card.meshRenderer->uv();
  marked[0].x = 0.5f;  // a change the card must not undo
  card.meshRenderer->SetUv(marked);
  card.UpdateUV();
  EXPECT_EQ(card.meshRenderer->uv()[0].x, 0.5f);
  // A different id makes UpdateUV lay out the face again, which overwrites the marked corner.
  card.cardId = 413;
  card.UpdateUV();
  EXPECT_NE(card.meshRenderer->uv()[0].x, 0.5f);
}

TEST_F(CardTableTest, LooksAreTints) {
  TrumpCard& card = MakeCard(101);
  card.set_color_type(Look::FIELD_DARK);
  EXPECT_EQ(card.color_type(), Look::FIELD_DARK);
  // Only the red channel is compared, against entry 5 of Looks(), so reordering that table needs a
  // matching change here.
  EXPECT_EQ(card.meshRenderer->tint.r, TrumpCard::Looks()[5].r);
  card.set_color_type(Look::NORMAL);
  EXPECT_EQ(card.meshRenderer->tint.r, 1.0f);
}

// --- moves

TEST_F(CardTableTest, AMoveEndsExactlyOnItsTargetWithOneCallback) {
  TrumpCard& card = MakeCard(101);
  card.node().SetPosition({0, 0, 0});
  int calls = 0;
  const Vector3 to{1, 2, 3};
  const Quaternion rot = TrumpCard::rot_omote();
  card.MoveTo(to, {0.5f, 0.5f, 0.5f}, rot, 0.4f, [&](TrumpCard&) { ++calls; });
  EXPECT_TRUE(card.isBusy());

  // Half way: x, y and scale at sin(pi/4); depth lifted toward the camera.
  card.Step(0.2f);
  // Half of the 0.4 s is progress 0.5, eased as sin(0.5 * pi / 2) = 0.7071. That gives z = 3 *
  // 0.7071 - 0.1 = 2.0213 and a scale of 1 - 0.5 * 0.7071 = 0.6464.
  float e = std::sin(kPi / 4);
  Vector3 p = card.node().position();
  EXPECT_NEAR(p.x, e, 1e-5f);
  EXPECT_NEAR(p.y, 2 * e, 1e-5f);
  EXPECT_NEAR(p.z, 3 * e - 0.1f, 1e-5f);
  EXPECT_NEAR(card.node().transform().localScale.x, 1 + (0.5f - 1) * e, 1e-5f);

  // Thirty frames add 0.5 s where only 0.2 s is left, so the later ones run on a finished card,
  // which must neither overshoot nor call back again.
  for (int i = 0; i < 30; ++i)
    card.Step(1.0f / 60);
  ExpectNear(card.node().position(), to);
  EXPECT_NEAR(card.node().transform().localScale.y, 0.5f, 1e-6f);
  EXPECT_LT(Quaternion::Angle(card.node().rotation(), rot), 0.05f);
  EXPECT_FALSE(card.isBusy());
  EXPECT_EQ(calls, 1);
}

TEST_F(CardTableTest, ANewMoveMidWayStartsWhereTheCardIs) {
  TrumpCard& card = MakeCard(101);
  card.node().SetPosition({0, 0, 0});
  card.MoveTo({1, 0, 0}, {1, 1, 1}, Quaternion::identity(), 0.4f);
  card.Step(0.2f);
  Vector3 mid = card.node().position();
  card.MoveTo({-1, 0, 0}, {1, 1, 1}, Quaternion::identity(), 0.4f);
  // The start is read from the node when MoveTo is called, not taken from the old move's target.
  ExpectNear(card.moveFromPos, mid);
  card.Step(0.0001f);
  // After 0.0001 s of 0.4 s the easing is about 0.0004, so the card has gone 1.7071 * 0.0004 =
  // 0.0007 towards -1, inside the tolerance. A jump to the old target would be off by 0.29.
  EXPECT_NEAR(card.node().position().x, mid.x, 1e-3f);
}

TEST_F(CardTableTest, AZeroMoveSnapsAndFinishesOnce) {
  TrumpCard& card = MakeCard(101);
  int calls = 0;
  card.MoveTo({0.3f, 0.2f, 0.1f}, {0.8f, 0.8f, 0.8f}, Quaternion::identity(), 0,
              [&](TrumpCard&) { ++calls; });
  // A duration of 0 leaves no elapsed fraction to compute, so the first step has to land on the
  // target directly. The second shows that the callback is spent.
  card.Step(1.0f / 60);
  card.Step(1.0f / 60);
  ExpectNear(card.node().position(), {0.3f, 0.2f, 0.1f});
  EXPECT_TRUE(std::isfinite(card.node().position().z));
  EXPECT_FALSE(card.isBusy());
  EXPECT_EQ(calls, 1);
}

TEST_F(CardTableTest, ACallbackStartingTheNextMoveDrivesThatFrame) {
  TrumpCard& card = MakeCard(101);
  card.node().SetPosition({0, 0, 0});
  // The callback runs inside Step and calls MoveTo on the same card. Anything Step resets for the
  // finished move must be reset before the call, or the new move would be lost.
  card.MoveTo({1, 0, 0}, {1, 1, 1}, Quaternion::identity(), 0.1f, [](TrumpCard& c) {
    c.MoveTo({1, 1, 0}, {1, 1, 1}, Quaternion::identity(), 0.4f);
  });
  // The step is 0.1 s longer than the first move, and that rest is not handed on: spent on the
  // second move it would give y = sin(0.25 * pi / 2) = 0.38 instead of 0.
  card.Step(0.2f);
  // The frame shows the new move's start, not the old target snapped past.
  EXPECT_TRUE(card.isBusy());
  EXPECT_NEAR(card.node().position().y, 0, 1e-5f);
}

// --- hand layouts

class HandLayoutTest : public CardTableTest {
 protected:
  OtherDeckView& hand = root.AddChild("hand").AddComponent<OtherDeckView>();
};

TEST_F(HandLayoutTest, FanPitchDependsOnTheCount) {
  hand.angle = 5;
  struct Case {
    int n;
    float pitch;
  };
  // The expected pitches fit min(0.1, 0.7 / count): from seven cards on, pitch times count stays
  // at 0.7.
  for (Case c : {Case{3, 0.1f}, Case{7, 0.1f}, Case{10, 0.07f}, Case{14, 0.05f}}) {
    SCOPED_TRACE(c.n);
    auto slots = hand.CalcLayout({0, 0, 0}, c.n);
    ASSERT_EQ(static_cast<int>(slots.size()), c.n);
    // Neighbours lie an arc of the pitch apart on the fan's circle.
    float r = (360 / hand.angle) * c.pitch / (2 * kPi);
    Vector3 a = slots[0].position, b = slots[1].position;
    float chord = std::hypot(b.x - a.x, b.y - a.y);
    // angle * pi / 360 is half the fan angle in radians. For pitch 0.1 the radius is 72 * 0.1 / (2
    // * pi) = 1.146 and the chord 2 * 1.146 * sin(2.5 degrees) = 0.09997, just under the arc of
    // 0.1.
    EXPECT_NEAR(chord, 2 * r * std::sin(hand.angle * kPi / 360), 1e-5f);
    // Symmetric about the middle, the middle card lowest for a face-up fan.
    EXPECT_NEAR(slots.front().position.x, -slots.back().position.x, 1e-5f);
    // Face up, the ends drop below the anchor's y of 0.
    EXPECT_LT(slots.front().position.y, 0);
    EXPECT_NEAR(slots[1].position.z - slots[0].position.z, 0.001f, 1e-7f);
  }
  EXPECT_TRUE(hand.CalcLayout({0, 0, 0}, 0).empty());
}

TEST_F(HandLayoutTest, AStraightRowAtAngleZeroAndAFaceDownFanBendsTheOtherWay) {
  // The angle is still at its initial value here, which gives a row instead of a fan. Ten cards
  // centre on x = 1, so slot 0 sits at 1 - 4.5 * 0.05 = 0.775.
  auto row = hand.CalcLayout({1, 2, 3}, 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(row[i].position, {1 + (i - 4.5f) * 0.05f, 2, 3 + 0.001f * i});
    EXPECT_EQ(row[i].scale.x, 0.2f);
  }
  hand.angle = 6;
  auto up = hand.CalcLayout({0, 0, 0}, 5);
  hand.ura = true;
  auto down = hand.CalcLayout({0, 0, 0}, 5);
  EXPECT_LT(up[0].position.y, 0);
  EXPECT_NEAR(down[0].position.y, -up[0].position.y, 1e-6f);
  // The ends turn by the fan angle, face up or not.
  EXPECT_NEAR(Quaternion::Angle(up[0].rotation, Quaternion::Euler(0, 180, -12)), 0, 0.05f);
  // With five cards an end is two steps from the middle, 2 * 6 = 12 degrees. Face-up cards also
  // carry a half turn about y.
  EXPECT_NEAR(Quaternion::Angle(down[4].rotation, Quaternion::Euler(0, 0, 12)), 0, 0.05f);
  // A negative offset keeps its pitch within twice its size.
  hand.card_offset_x = -0.05f;
  auto neg = hand.CalcLayout({0, 0, 0}, 3);
  float r = (360 / hand.angle) * 0.1f / (2 * kPi);
  // The offset of -0.05 is expected to act as a pitch of 0.1. The outer of three cards is one step
  // of 6 degrees out, so |x| = 0.955 * sin(6 degrees) = 0.0998; the sign is left open.
  EXPECT_NEAR(std::abs(neg[2].position.x), r * std::sin(6 * kPi / 180), 1e-5f);
}

TEST_F(HandLayoutTest, HandOrderPutsJokersAndEmptySlotsLast) {
  std::vector<int> ids = {1002, 102, 401, 1001, 103, 201, 113};
  for (int id : ids)
    hand.deck.push_back(&MakeCard(id));
  // A trade leaves null holes in a hand, so the ordering has to deal with null before it reads a
  // cardId.
  hand.deck.insert(hand.deck.begin() + 2, nullptr);
  hand.SortDeck();
  std::vector<int> got;
  for (TrumpCard* c : hand.deck)
    got.push_back(c ? c->cardId : 0);
  // 3s (heart before diamond), the 4, the 5, the 2, then the jokers by id.
  EXPECT_EQ(got, (std::vector<int>{201, 401, 102, 103, 113, 1001, 1002, 0}));
}

TEST_F(HandLayoutTest, AnOpponentsPlayLeavesFromTheLastSlots) {
  for (int id : {103, 204, 305, 406, 107})
    hand.deck.push_back(&MakeCard(id));
  hand.cardLayoutList = hand.CalcLayout({0, 0, 0}, 5);
  // A copy is kept because DropCard shrinks cardLayoutList to the cards that stay.
  auto slots = hand.cardLayoutList;
  std::vector<TrumpCard*> left;
  // Id 999 is not in the hand and is skipped, so two cards leave. They start from slots 3 and 4
  // although they stood at 0 and 2, and the callback has already run when DropCard returns.
  hand.DropCard({103, 999, 305}, [&](std::vector<TrumpCard*> cards) { left = cards; });
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]->cardId, 103);
  ExpectNear(left[0]->node().position(), slots[3].position);
  ExpectNear(left[1]->node().position(), slots[4].position);
  EXPECT_EQ(hand.deck.size(), 3u);
  EXPECT_EQ(hand.cardLayoutList.size(), 3u);
}

TEST_F(HandLayoutTest, ASetAsideTradeIsBusyForHalfASecond) {
  for (int id : {103, 204, 305})
    hand.deck.push_back(&MakeCard(id));
  hand.cardLayoutList = hand.CalcLayout({0, 0, 0}, 3);
  hand.ReadyTrade({204, 103}, true, true);
  ASSERT_EQ(hand.trade.size(), 2u);
  // The set-aside cards keep the order of the requested ids, not their order in the hand.
  EXPECT_EQ(hand.trade[0]->cardId, 204);
  // The holes go to the end of the hand.
  EXPECT_EQ(hand.deck[0]->cardId, 305);
  EXPECT_EQ(hand.deck[1], nullptr);
  EXPECT_TRUE(hand.isBusy);
  // Two set-aside cards lie 0.15 apart around the middle, so the second goes to (1 - 0.5) * 0.15 =
  // 0.075, with its depth 0.01 lower than the first.
  ExpectNear(hand.trade[1]->moveToPos, {0.075f, 0.3f, -0.01f});
  frames.StepSeconds(0.6f);
  EXPECT_FALSE(hand.isBusy);
  ExpectNear(hand.trade[0]->node().position(), {-0.075f, 0.3f, 0});

  // Taking in fills the holes; shown, it is busy 1.2 s and slows the hand.
  std::vector<TrumpCard*> given = {&MakeCard(1001), &MakeCard(108)};
  hand.TradeCard(given, true);
  EXPECT_EQ(hand.deck.size(), 3u);
  EXPECT_EQ(hand.deck[0]->cardId, 305);
  // The refilled hand is sorted again, so 108 comes before the joker although 1001 was given
  // first.
  EXPECT_EQ(hand.deck[1]->cardId, 108);
  EXPECT_EQ(hand.deck[2]->cardId, 1001);
  EXPECT_TRUE(hand.isBusy);
  EXPECT_EQ(hand.lerpSpeed, 7);
  frames.StepSeconds(1.1f);
  EXPECT_TRUE(hand.isBusy);
  frames.StepSeconds(0.2f);
  EXPECT_FALSE(hand.isBusy);
}

// --- field pile

class FieldTest : public CardTableTest {
 protected:
  // The tilt draws from the match's shared source.
  FieldTest() { mallowfen::daifugo::MatchRandom::Shared().Seed(7); }
  // Initialised before the constructor body seeds the source, so the tilts drawn by a test's
  // DropCard calls come after the seed.
  FieldDeck& field = root.AddChild("field").AddComponent<FieldDeck>();
};

TEST_F(FieldTest, OneCardLiesAtThePlayCentreTiltedOnlyBySeat) {
  TrumpCard& c = MakeCard(105);
  // Passing true places the card without a flight, so it is at rest before any step is taken.
  field.DropCard(0, {&c}, true);
  ExpectNear(c.node().position(), {0.0076923077f, -0.1f, 15 * 0.05f + 1.0f});
  EXPECT_FALSE(c.isBusy());
  float tilt = Quaternion::Angle(c.node().rotation(), TrumpCard::rot_omote());
  EXPECT_LE(tilt, 3.01f);
  EXPECT_NEAR(c.node().transform().localScale.x, 0.8f, 1e-6f);
}

TEST_F(FieldTest, ALaterPlayLiesNearerAndDarkensTheEarlierOne) {
  TrumpCard& a = MakeCard(105);
  TrumpCard& b1 = MakeCard(106);
  TrumpCard& b2 = MakeCard(206);
  field.DropCard(1, {&a}, false);
  field.DropCard(2, {&b1, &b2}, false);
  EXPECT_EQ(a.color_type(), Look::FIELD_DARK);
  EXPECT_EQ(b1.color_type(), Look::NORMAL);
  // Each play lies 0.05 nearer than the one before, down from the first play's depth of 1.75.
  EXPECT_NEAR(field.fieldGroup[0]->position.z - field.fieldGroup[1]->position.z, 0.05f, 1e-5f);
  // The side seat shifted sideways, the opposite seat raised.
  EXPECT_NEAR(field.fieldGroup[0]->position.x, 0.0076923077f - 0.12f, 1e-5f);
  EXPECT_NEAR(field.fieldGroup[1]->position.y, 0.1f, 1e-5f);
  // Two cards fan out symmetrically, 5.1 degrees apart, over 0.4 s.
  EXPECT_TRUE(b1.isBusy());
  frames.StepSeconds(0.45f);
  EXPECT_FALSE(b2.isBusy());
  Vector3 mid = field.fieldGroup[1]->position;
  // An arc of 0.05 over 5.1 degrees gives a radius of 0.562, and each card sits 2.55 degrees off
  // the middle, 0.025 to the side.
  float r = 0.05f / (5.1f * kPi / 180);
  float half = r * std::sin(2.55f * kPi / 180);
  float dist = std::hypot(b1.node().position().x - mid.x, b1.node().position().y - mid.y);
  // The distance from the group's centre is compared, since the group's random tilt turns the
  // offsets but keeps their length. Vertically a card is off by half the arc's height, because the
  // fan is centred on that height.
  EXPECT_NEAR(dist, std::hypot(half, 0.5f * r * (1 - std::cos(2.55f * kPi / 180))), 1e-4f);
  // Within a play the later card lies nearer, the reverse of a hand's slots, where depth grows.
  EXPECT_NEAR(b2.node().position().z - b1.node().position().z, -0.001f, 1e-5f);
}

TEST_F(FieldTest, TiltsOfOneSeatDiffer) {
  std::vector<float> tilts;
  for (int i = 0; i < 4; ++i) {
    TrumpCard& c = MakeCard(101 + i);
    field.DropCard(3, {&c}, true);
    tilts.push_back(Quaternion::Angle(c.node().rotation(), TrumpCard::rot_omote()));
    EXPECT_GE(tilts.back(), 6.99f);
    EXPECT_LE(tilts.back(), 13.01f);
  }
  // Random tilts may repeat, so this fails only when all four are equal.
  EXPECT_FALSE(tilts[0] == tilts[1] && tilts[1] == tilts[2] && tilts[2] == tilts[3]);
}

TEST_F(FieldTest, AClearIsBusyUntilTheFrameAfterEveryCardPassedTheEdge) {
  TrumpCard& a = MakeCard(105);
  TrumpCard& b = MakeCard(106);
  field.DropCard(0, {&a}, true);
  field.DropCard(2, {&b}, true);
  EXPECT_FALSE(field.isBusy());
  field.ClearField();
  EXPECT_TRUE(field.isBusy());
  EXPECT_TRUE(field.fieldGroup.empty());
  int frame = 0;
  int passed = -1;
  // Stepping the field directly makes each turn exactly one field frame. The limit of 600 ends a
  // clear that never finishes, and the checks below then fail.
  while (field.isBusy() && frame < 600) {
    field.Step(1.0f / 60);
    ++frame;
    if (passed < 0 && a.node().position().x >= 1 && b.node().position().x >= 1) passed = frame;
  }
  ASSERT_GT(passed, 0);
  EXPECT_EQ(frame, passed + 1);
  EXPECT_FALSE(a.node().activeSelf());
  EXPECT_EQ(field.moveoutGroup[0]->phase, FieldDeck::TrumpGroup::PHASE::FINISH_OUT);
}

TEST_F(FieldTest, ARebuiltPileShowsEveryPlayWithoutAnimation) {
  DeckView& view = root.AddChild("DeckView").AddComponent<DeckView>();
  for (int id : {103, 203, 107, 1001}) {
    TrumpCard& c = MakeCard(id);
    c.SetActive(false);
    view.cards.push_back(&c);
  }
  // The history holds ids only, so the field needs the view to find the cards they name.
  field.deckView = &view;
  mallowfen::daifugo::Game game;
  game.myPlayerIndex = 2;
  game.fieldHistoryList = {{0, {103, 203}}, {1, {107, 555}}, {3, {1001}}};
  field.Refresh(game);
  ASSERT_EQ(field.fieldGroup.size(), 3u);
  EXPECT_EQ(field.fieldGroup[1]->cardList.size(), 1u);  // the unknown id skipped
  for (TrumpCard* c : view.cards) {
    EXPECT_TRUE(c->node().activeSelf());
    EXPECT_FALSE(c->isBusy());
  }
  // Only the newest play keeps its normal look; every earlier one is darkened, just as when plays
  // arrive one by one.
  EXPECT_EQ(view.GetCard(103)->color_type(), Look::FIELD_DARK);
  EXPECT_EQ(view.GetCard(107)->color_type(), Look::FIELD_DARK);
  EXPECT_EQ(view.GetCard(1001)->color_type(), Look::NORMAL);
  // Seat 0 seen from seat 2 sits opposite: raised.
  EXPECT_NEAR(field.fieldGroup[0]->position.y, 0.1f, 1e-5f);
}

}  // namespace
