#pragma once

#include "engine/scene/Component.h"

// Pulls the chosen edges of its rectangle in by the safe-area insets, once,
// when first shown; the opposite edges stay where they are, whatever the
// pivot.
class RectOffseter : public engine::Component {
 public:
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;

 protected:
  void Start() override { UpdateLayout(); }

 private:
  void UpdateLayout();
};
