/*
 * Drives the turn clock and the trade clock of TimerView in fixed steps and checks the shown text,
 * the bar, the reminder lines and the timeout callback. The fixture puts a match state into a
 * shared slot, and the tests write its remaining time there before starting a clock. Time passes
 * when Step is called, so half a minute of play runs without waiting. Run collects the reminders
 * from the view's call log together with the frame they came in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/views/TimerView.h"
#include "match/Game.h"
#include "support/HeadlessApp.h"

namespace {

using mallowfen::daifugo::Game;
using mallowfen::daifugo::TimerView;

constexpr float kDt = 1.0f / 60;

class TimerViewTest : public support::HeadlessApp {
 protected:
  // The body runs after the member initialisers below, so game, root and timer are already bound
  // here.
  TimerViewTest() {
    game.isOnlineMulti = true;
    game.detailProfile = true;
    timer.obj_normal = root.AddChild("obj_normal");
    timer.obj_simple = root.AddChild("obj_simple");
    timer.free_normal = root.AddChild("free_normal");
    timer.obj_trade_normal = root.AddChild("obj_trade_normal");
    timer.Init(nullptr, nullptr);
  }

  // Steps the clock, returning the guide lines given (and when, in frames
  // since the test began).
  std::vector<std::pair<int, int>> Run(int frameCount) {
    std::vector<std::pair<int, int>> lines;
    for (int i = 0; i < frameCount; ++i) {
      // The count carries on across Run calls, so a second batch still gives times from the start
      // of the test. A direct Step(0) is not counted.
      const int f = ++frame_;
      std::size_t before = timer.calls.size();
      timer.Step(kDt);
      // Starting at the old size picks up what this step logged and no earlier line.
      for (std::size_t i = before; i < timer.calls.size(); ++i) {
        if (timer.calls[i].rfind("Guide ", 0) == 0)
          lines.push_back({std::stoi(timer.calls[i].substr(6)), f});
      }
    }
    return lines;
  }

  ~TimerViewTest() override { Game::Install(nullptr); }

  // A fresh match state in the shared slot, which the clock reads.
  Game& game = (Game::Install(std::make_unique<Game>()), Game::Instance());
  engine::Node& root = engine::SceneManager::CreateRoot("timer");
  TimerView& timer = root.AddComponent<TimerView>();
  int timeouts = 0;
  int frame_ = 0;
};

TEST_F(TimerViewTest, AFullTurnRemindsFourTimesAndTimesOutAtThirtySeconds) {
  game.timeLong = 25;
  timer.TimerStart([&] { ++timeouts; });
  timer.Step(0);
  EXPECT_EQ(timer.turnText, "<size=21>30.</size><size=15>0</size>");
  EXPECT_FLOAT_EQ(timer.bar_normal.fill, 1.0f);
  EXPECT_TRUE(timer.obj_normal->activeSelf());
  EXPECT_FALSE(timer.obj_simple->activeSelf());
  EXPECT_FALSE(timer.free_normal->activeSelf());

  auto lines = Run(5 * 60 + 1);
  EXPECT_FLOAT_EQ(game.timeBase, 0);
  EXPECT_NEAR(game.timeLong, 25, 0.02f);  // only the allowance ran so far
  auto more = Run(25 * 60 + 5);
  lines.insert(lines.end(), more.begin(), more.end());
  ASSERT_EQ(lines.size(), 4u);
  // With 25 s of reserve and 5 s of allowance, these lines fall when 25, 20, 10 and 5 s are left.
  const int want[] = {17, 18, 19, 20};
  const float at[] = {5, 10, 20, 25};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].first, want[i]);
    EXPECT_NEAR(lines[i].second * kDt, at[i], 0.05f);
  }
  EXPECT_EQ(timeouts, 1);
  EXPECT_FALSE(timer.active);
  EXPECT_NEAR(timer.elapsedTime, 30, 0.05f);
}

TEST_F(TimerViewTest, AShortReserveSkipsTheEarlierReminders) {
  game.timeLong = 7;
  timer.TimerStart([&] { ++timeouts; });
  auto lines = Run(13 * 60);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, 19);
  EXPECT_NEAR(lines[0].second * kDt, 3, 0.05f);
  EXPECT_EQ(lines[1].first, 20);
  EXPECT_NEAR(lines[1].second * kDt, 7, 0.05f);
  EXPECT_EQ(timeouts, 1);
}

TEST_F(TimerViewTest, AnEmptyClockNeverTimesOut) {
  game.timeLong = 0;
  timer.TimerStart([&] { ++timeouts; });
  // The allowance lives in timeBase, so it has to be emptied as well as the reserve to leave no
  // time at all.
  game.timeBase = 0;
  Run(120);
  EXPECT_EQ(timeouts, 0);
}

TEST_F(TimerViewTest, ARestoredReserveAboveTheUsualTotalFillsTheBarNoMore) {
  game.timeLong = 40;
  timer.TimerStart([] {});
  timer.Step(kDt);
  EXPECT_FLOAT_EQ(timer.bar_normal.fill, 1.0f);
  // One step takes 45 s down to about 44.98 s.
  EXPECT_EQ(timer.turnText.substr(0, 12), "<size=21>44.");
}

TEST_F(TimerViewTest, OfflineShowsTheNoLimitMarkAndNeverCounts) {
  game.isOnlineMulti = false;
  timer.Show(false);
  timer.TimerStart([&] { ++timeouts; });
  EXPECT_FALSE(timer.active);
  Run(40 * 60);
  EXPECT_EQ(timeouts, 0);
  EXPECT_TRUE(timer.free_normal->activeSelf());
  EXPECT_TRUE(timer.obj_normal->activeSelf());
  timer.Show(true);
  timer.Step(kDt);
  EXPECT_FALSE(timer.obj_trade_normal->activeSelf());
}

TEST_F(TimerViewTest, TheTradeClockTimesOutOnceAtTwentySeconds) {
  timer.TradeTimerStart([&] { ++timeouts; });
  timer.Step(0);
  EXPECT_EQ(timer.tradeText, "<size=21>20.</size><size=15>0</size>");
  EXPECT_TRUE(timer.obj_trade_normal->activeSelf());
  EXPECT_FALSE(timer.obj_normal->activeSelf());
  // Stopping two frames early leaves room for rounding in the summed steps.
  Run(20 * 60 - 2);
  EXPECT_EQ(timeouts, 0);
  Run(4 * 60);
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(timer.tradeText, "<size=21>0.</size><size=15>0</size>");
}

}  // namespace
