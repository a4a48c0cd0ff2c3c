// The headless clients' frame pacing: frames follow the real clock, never
// ahead of it, and a process held up catches up the frames it lost.
#include "../../tools/common/RealTimeFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/Time.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

TEST(RealTimeFrames, FramesKeepToTheRealClockAndCatchUpAfterAHoldUp) {
  engine::App app(engine::AppOptions{});
  engine::FrameDriver driver(app);
  const double step = driver.step();
  const Clock::time_point before = Clock::now();
  tools::RealTimeFrames frames(driver);
  const float gameStart = engine::Time::unscaledTime();

  // A loop that spins as fast as it can runs no frame ahead of real time.
  int ran = 0;
  while (Clock::now() - before < std::chrono::milliseconds(200))
    ran += frames.Step();
  EXPECT_LE(ran, Seconds(Clock::now() - before) / step + 1);
  EXPECT_LE(frames.UntilNext(), std::chrono::microseconds(static_cast<long>(step * 1e6) + 1));

  // Held up for 250 ms: the next call runs at least the frames due meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const int caughtUp = frames.Step();
  EXPECT_GE(caughtUp, static_cast<int>(0.25 / step) - 1);
  ran += caughtUp;
  EXPECT_LE(ran, Seconds(Clock::now() - before) / step + 1);
  // The game's clock went with the frames: no faster than the real one.
  EXPECT_LE(engine::Time::unscaledTime() - gameStart, Seconds(Clock::now() - before) + step);
  EXPECT_GE(engine::Time::unscaledTime() - gameStart, 0.25f - 2 * step);
}

}  // namespace
