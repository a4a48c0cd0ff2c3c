#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The component every cell of a recycling grid carries: which item it shows
// and whether it is free for reuse. The two setters keep a pooled cell from
// ever being LoadCompleted, so a cell that finishes loading after it was
// scrolled out becomes Ready at once.
class ListItemContent : public engine::Component {
 public:
  enum class eState { Ready = 0, Loading = 1, LoadCompleted = 2 };

  int index = 0;

  eState state() const { return state_; }
  // LoadCompleted on a pooled cell stores Ready.
  void SetState(eState s);
  bool isHide() const { return isHide_; }
  // Pooling a LoadCompleted cell makes it Ready.
  void SetIsHide(bool hide);

  engine::Node& rectTransform() const { return node(); }

  // Counts the fills of this cell; a `done` handed out for an earlier fill
  // carries an older number and is ignored (the cell was taken for another
  // item before its owner answered).
  std::uint64_t fillGeneration() const { return generation_; }
  std::uint64_t BeginFill() { return ++generation_; }

 private:
  eState state_ = eState::Ready;
  bool isHide_ = false;
  std::uint64_t generation_ = 0;
};
