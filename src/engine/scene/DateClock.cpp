/*
 * Tells the time from one optional fixed instant, or from the system clock while none is set, with
 * one mutex guarding every access.
 */
#include "engine/scene/DateClock.h"

#include <mutex>

namespace engine {
namespace {

// Built on first use, so static initialisers elsewhere may already ask for the time.
std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

std::optional<DateClock::time_point>& Fixed() {
  static std::optional<DateClock::time_point> fixed;
  return fixed;
}

}  // namespace

DateClock::time_point DateClock::Now() {
  std::lock_guard lock(ClockMutex());
  if (Fixed()) return *Fixed();
  return std::chrono::system_clock::now();
}

void DateClock::Set(std::optional<time_point> at) {
  std::lock_guard lock(ClockMutex());
  Fixed() = at;
}

void DateClock::Advance(std::chrono::system_clock::duration by) {
  std::lock_guard lock(ClockMutex());
  if (Fixed()) *Fixed() += by;
}

}  // namespace engine
