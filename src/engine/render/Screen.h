#pragma once

#include "engine/math/Rect.h"

namespace engine {

// The screen the game draws on, in pixels: its size (the renderer's output)
// and the safe area free of notches and system bars (origin at the bottom
// left). On the desktop the safe area is a setting (--safe-area), so phones
// with cut-outs can be simulated; without one it is the whole screen.
class Screen {
 public:
  // The live App's renderer's size (defined with the App, in app/App.cpp);
  // the design size without one.
  static int width();
  static int height();
  static Rect safeArea();
  // Insets in pixels from the left, top, right and bottom edges.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

}  // namespace engine
