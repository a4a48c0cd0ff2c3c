/*
 * Keeps one process-wide set of frame clocks that TimeBeginFrame moves on once per frame. The
 * getters return what that call left, so they hold still within a frame, while
 * realtimeSinceStartup can read the system clock at the moment of the call. TimeReset puts
 * everything back to the start, the time scale included.
 */
#include "engine/scene/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

struct Clock {
  bool wallClock = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double steppedReal = 0;
  float delta = 0;
  float unscaledDelta = 0;
  double time = 0;
  double unscaledTime = 0;
  int frames = 0;
  float scale = 1;
};

Clock& TheClock() {
  static Clock c;
  return c;
}

}  // namespace

float Time::deltaTime() {
  return TheClock().delta;
}
float Time::unscaledDeltaTime() {
  return TheClock().unscaledDelta;
}
float Time::time() {
  return static_cast<float>(TheClock().time);
}
float Time::unscaledTime() {
  return static_cast<float>(TheClock().unscaledTime);
}
double Time::timeAsDouble() {
  return TheClock().time;
}
double Time::unscaledTimeAsDouble() {
  return TheClock().unscaledTime;
}
int Time::frameCount() {
  return TheClock().frames;
}
float Time::timeScale() {
  return TheClock().scale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale counts as 0, which stops time() but not unscaledTime(); deltaTime shows the
  // new scale from the next TimeBeginFrame.
  TheClock().scale = std::max(0.0f, scale);
}

double Time::realtimeSinceStartup() {
  Clock& c = TheClock();
  if (!c.wallClock) return c.steppedReal;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.start).count();
}

namespace detail {

void TimeReset(bool wallClock) {
  Clock& c = TheClock();
  c = Clock{};
  c.wallClock = wallClock;
  c.start = std::chrono::steady_clock::now();
}

void TimeBeginFrame(float unscaledDelta) {
  Clock& c = TheClock();
  float raw = std::max(0.0f, unscaledDelta);
  // Adds the uncapped duration: a 0.5 s frame at scale 0.5 moves steppedReal by 0.5, unscaledTime
  // by 1/3 and time by 1/6.
  c.steppedReal += raw;
  float capped = std::min(raw, Time::kMaxDeltaTime);
  c.unscaledDelta = capped;
  c.delta = capped * c.scale;
  c.time += c.delta;
  c.unscaledTime += capped;
  ++c.frames;
}

}  // namespace detail
}  // namespace engine
