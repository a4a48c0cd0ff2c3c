/*
 * Each stepping method calls App::Frame with the same fixed step, so results depend on frame
 * counts, not elapsed time.
 */
#include "engine/app/FrameDriver.h"

#include <cmath>

#include "engine/app/App.h"

namespace engine {

void FrameDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    app_.Frame(step_);
}

bool FrameDriver::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    app_.Frame(step_);
    if (done()) return true;
  }
  return false;
}

// At 1/60 s, 0.5 s gives 30 frames.
void FrameDriver::StepSeconds(float seconds) {
  Step(static_cast<int>(std::lround(seconds / step_)));
}

}  // namespace engine
