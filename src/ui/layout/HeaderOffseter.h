#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
}

// Moves a header down by the top safe-area inset, once, when first shown.
class HeaderOffseter : public engine::Component {
 public:
  // The canvas whose units the inset is in; the nearest one above when empty.
  engine::Ref<engine::Canvas> canvas;

 protected:
  void Start() override { UpdateLayout(); }

 private:
  void UpdateLayout();
};
