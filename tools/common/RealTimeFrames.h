#pragma once

#include <chrono>
#include <cstdint>

#include "engine/app/FrameDriver.h"

namespace tools {

// Steps a headless app on the real clock: each call runs the fixed-step
// frames that real time has made due since the first call, and none ahead of
// it. A loop that spins faster than 60 frames a second therefore does not
// speed the game's timers up (keep-alives, receive limits, turn timers), and
// a process held up under load catches up to the real time it lost.
class RealTimeFrames {
 public:
  explicit RealTimeFrames(engine::FrameDriver& frames) : frames_(frames), start_(Clock::now()) {}

  // Runs the due frames; returns how many ran.
  int Step() {
    auto elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    auto due = static_cast<std::int64_t>(elapsed / static_cast<double>(frames_.step()));
    int ran = 0;
    while (stepped_ < due) {
      frames_.Step();
      ++stepped_;
      ++ran;
    }
    return ran;
  }

  // How long until the next frame is due.
  std::chrono::microseconds UntilNext() const {
    auto next = start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                             static_cast<double>(stepped_ + 1) * frames_.step()));
    auto left = next - Clock::now();
    return left.count() > 0 ? std::chrono::duration_cast<std::chrono::microseconds>(left)
                            : std::chrono::microseconds(0);
  }

 private:
  using Clock = std::chrono::steady_clock;
  engine::FrameDriver& frames_;
  Clock::time_point start_;
  std::int64_t stepped_ = 0;
};

}  // namespace tools
