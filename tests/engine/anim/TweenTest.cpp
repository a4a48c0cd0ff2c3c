/*
 * Runs tweens on a node by stepping frames and checks their values, completion callbacks and end
 * by Kill or by loss of the target. Tweens belong to a target node, so counting and killing go by
 * node and leave others running. Durations convert at 60 frames a second, so 0.5 s takes 30 steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Tweens;
using engine::Vector3;

class TweenTest : public support::HeadlessApp {
 protected:
  engine::Node& card = engine::SceneManager::CreateRoot("imgCard");
};

TEST_F(TweenTest, ValueRunsAfterItsDelayAndCompletesOnce) {
  std::vector<float> seen;
  int done = 0;
  Tweens::Value(card, 0, 10, 0.5f, [&](float v) { seen.push_back(v); })
      .SetDelay(0.25f)
      .OnComplete([&] { ++done; });
  // The 0.25 s delay is 15 frames. The setter stays silent for 14, and its first call, on frame
  // 15, delivers the start value.
  frames.Step(14);  // the delay
  EXPECT_TRUE(seen.empty());
  frames.Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 0, 1e-3f);
  // 15 more frames are 0.25 s of the 0.5 s run, hence half of 10.
  frames.Step(15);  // half of the run
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 5, 1e-3f);
  frames.Step(15);
  EXPECT_FLOAT_EQ(seen.back(), 10);
  EXPECT_EQ(done, 1);
  frames.Step(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Tweens::Count(card), 0);
}

TEST_F(TweenTest, ColourValueReachesItsTarget) {
  engine::Color c;
  Tweens::ColorValue(card, engine::Color::black(), engine::Color(1, 0.5f, 0, 0), 0.2f,
                     [&](engine::Color x) { c = x; });
  frames.Step(6);
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  frames.Step(10);
  EXPECT_EQ(c, engine::Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, PunchScaleSwingsAndEndsWhereItStarted) {
  // A start other than 1 shows that the punch is added to the present scale: the peak may reach
  // 1.28 + 0.2 = 1.48, and the end must be exactly 1.28.
  card.transform().localScale = {1.28f, 1.28f, 1};
  bool done = false;
  Tweens::PunchScale(card, {0.2f, 0.2f, 0}, 0.5f, 10, 1).OnComplete([&] { done = true; });
  float most = 0;
  float least = 10;
  for (int i = 0; i < 30; ++i) {
    frames.Step();
    most = std::max(most, card.transform().localScale.x);
    least = std::min(least, card.transform().localScale.x);
  }
  EXPECT_TRUE(done);
  EXPECT_GT(most, 1.38f);
  EXPECT_LE(most, 1.48f + 1e-4f);
  EXPECT_LT(least, 1.28f) << "elasticity 1 swings past the start";
  EXPECT_EQ(card.transform().localScale, Vector3(1.28f, 1.28f, 1));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndIsSeeded) {
  card.transform().localPosition = {0, -50, 0};
  std::vector<Vector3> first;
  Tweens::ShakePosition(card, {20, 10, 0}, 0.5f, 10, 7);
  for (int i = 0; i < 30; ++i) {
    frames.Step();
    Vector3 p = card.transform().localPosition;
    first.push_back(p);
    EXPECT_LE(std::abs(p.x), 20 + 1e-3f);
    EXPECT_LE(std::abs(p.y + 50), 10 + 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 0);
  }
  EXPECT_EQ(card.transform().localPosition, Vector3(0, -50, 0));
  bool moved = false;
  for (Vector3 p : first)
    moved |= Vector3::Distance(p, {0, -50, 0}) > 1;
  EXPECT_TRUE(moved);

  // The last argument, 7, is the seed. The first shake ended at the starting position, so the same
  // seed must repeat the same path frame by frame.
  Tweens::ShakePosition(card, {20, 10, 0}, 0.5f, 10, 7);
  for (int i = 0; i < 30; ++i) {
    frames.Step();
    EXPECT_EQ(card.transform().localPosition, first[i]);
  }
}

TEST_F(TweenTest, KillByTargetStopsOrCompletes) {
  engine::Node& other = engine::SceneManager::CreateRoot("other");
  float a = 0;
  float b = 0;
  int doneA = 0;
  Tweens::Value(card, 0, 1, 1, [&](float v) { a = v; }).OnComplete([&] { ++doneA; });
  Tweens::Value(card, 0, 1, 1, [&](float) {});
  Tweens::Value(other, 0, 1, 1, [&](float v) { b = v; });
  frames.Step(6);
  // Kill returns how many tweens it ended, and by default it skips their completion callbacks.
  EXPECT_EQ(Tweens::Kill(card), 2);
  float stopped = a;
  frames.Step(6);
  EXPECT_EQ(a, stopped);
  EXPECT_EQ(doneA, 0);
  EXPECT_GT(b, stopped) << "other targets keep running";

  auto h = Tweens::Value(card, 0, 1, 1, [&](float v) { a = v; }).OnComplete([&] { ++doneA; });
  // Passing true writes the end value and calls OnComplete before Kill returns, without a frame in
  // between.
  EXPECT_EQ(Tweens::Kill(card, true), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(doneA, 1);
  EXPECT_FALSE(h.active());

  // A destroyed target ends its tweens without completion.
  Tweens::Value(other, 0, 1, 1, [&](float) {}).OnComplete([&] { ++doneA; });
  other.Destroy();
  // 90 frames outlast the 60 of the tween, so a completion that was merely late would be caught.
  frames.Step(90);
  EXPECT_EQ(doneA, 1);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  int chain = 0;
  // The lambda refers to next itself by reference, so next must stay alive while the tweens run.
  std::function<void()> next = [&] {
    // The first two completions start another tween from inside the callback and the third stops.
    // Three runs of 0.1 s take about 18 frames, well within the 30 stepped.
    if (++chain < 3) Tweens::Value(card, 0, 1, 0.1f, [](float) {}).OnComplete(next);
  };
  Tweens::Value(card, 0, 1, 0.1f, [](float) {}).OnComplete(next);
  frames.Step(30);
  EXPECT_EQ(chain, 3);
}

}  // namespace
