#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Draws every renderer beneath its node as one item of the world's order:
// the group sorts among the other renderers by its own layer, order and
// depth, and the renderers inside it by theirs. The nearest group above a
// renderer is the one it belongs to.
class SortingGroup : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  // The enabled group a renderer on `node` belongs to, or none.
  static const SortingGroup* Of(const Node& node);
  // Distinct per group, in creation order (ties between groups).
  int serial() const { return serial_; }

 private:
  int serial_ = NextSerial();
  static int NextSerial();
};

}  // namespace engine
