#pragma once

#include <functional>

#include "engine/scene/Time.h"

namespace engine {

class App;

// Steps an App's frames at a fixed step (1/60 s) without sleeping and without
// the wall clock: for tests and headless runs.
class FrameDriver {
 public:
  explicit FrameDriver(App& app, float step = Time::kFixedStep) : app_(app), step_(step) {}

  void Step(int frames = 1);
  // Steps until `done()` holds after a frame, at most `maxFrames` frames.
  // Returns whether it came true.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Steps the frames that make up `seconds` (rounded to whole frames).
  void StepSeconds(float seconds);

  float step() const { return step_; }

 private:
  App& app_;
  float step_;
};

}  // namespace engine
