#pragma once

namespace engine {

// Frame time. Values change once per frame, at its start. `deltaTime` is the
// last frame's duration times `timeScale`; both it and `unscaledDeltaTime`
// are capped at kMaxDeltaTime so a stall never makes waits jump. Under the
// fixed-step driver every frame lasts exactly 1/60 s and the real-time clock
// advances with the frames.
class Time {
 public:
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
  static constexpr float kFixedStep = 1.0f / 60.0f;

  static float deltaTime();
  static float unscaledDeltaTime();
  // Sums of the deltas since the start.
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  // Frames begun since the start; 0 before the first frame.
  static int frameCount();
  // Seconds of real time since the start, read when called (uncapped, not
  // scaled): long presses, budgets.
  static double realtimeSinceStartup();

  static float timeScale();
  static void SetTimeScale(float scale);
};

namespace detail {
// Frame-loop side. Reset starts the clocks again; with a wall clock the real
// time is read from the system, otherwise it advances by each frame's delta.
void TimeReset(bool wallClock);
void TimeBeginFrame(float unscaledDelta);
}  // namespace detail

}  // namespace engine
