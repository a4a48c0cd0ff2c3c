#pragma once

#include <functional>
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/effect/DragEffect.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

// Shows an effect where the primary pointer goes down and trails particles
// behind it while it is held. Its node spans the touchable area: pointer
// positions are projected through targetCamera into the node's frame, where
// -1..1 on each axis is inside; outside it the last accepted position is
// used. Effects sit at local depth -10.
class TapEffect : public engine::Component {
 public:
  // Makes the effect object under `parent`; it replays its animation each
  // time it is shown.
  using EffectTemplate = std::function<engine::Node&(engine::Node& parent)>;

  engine::Ref<engine::Camera> targetCamera;
  EffectTemplate prefabEffect;
  engine::Ref<engine::Node> instanceEffect;
  std::optional<engine::Template<DragEffect>> prefabDragEffect;
  engine::Ref<DragEffect> instanceDrag;
  engine::Vector3 vecBefore{0, 0, 0};

  engine::Vector3 EffectPos();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
};
