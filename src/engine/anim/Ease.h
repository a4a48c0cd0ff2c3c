#pragma once

namespace engine {

// Shapes of a change over time: t runs from 0 to 1 and so does the result
// (the back and elastic shapes overshoot on the way).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  // Holds the start value until t reaches 1.
  Step,
};

// The eased fraction for t (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace engine
