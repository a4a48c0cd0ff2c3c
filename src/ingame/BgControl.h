#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace mallowfen::daifugo {

// The table background, normal or in revolution: through the animator's
// bool "isRevo" when there is one, else by showing one of the two objects.
class BgControl : public engine::Component {
 public:
  static constexpr const char* kIsRevo = "isRevo";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> bg_normal;
  engine::Ref<engine::Node> bg_revolution;

  // `immidiate` is kept for the callers; the animator runs its own
  // transition either way.
  void Set(bool revolution, bool immidiate);
};

}  // namespace mallowfen::daifugo
