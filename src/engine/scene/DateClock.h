#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The calendar clock the game reads dates from. Real time by default; tests
// fix it to a chosen instant (and may move it on) so date logic is
// deterministic.
class DateClock {
 public:
  using time_point = std::chrono::system_clock::time_point;

  static time_point Now();

  // Fixes the clock at `at`; std::nullopt returns to real time.
  static void Set(std::optional<time_point> at);
  // Moves a fixed clock forward (no effect on the real clock).
  static void Advance(std::chrono::system_clock::duration by);
};

}  // namespace engine
