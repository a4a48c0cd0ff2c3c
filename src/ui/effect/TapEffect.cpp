/*
 * Creates the tap effect and the drag particles once in Awake, then moves and replays those same
 * instances from the pointer state in Update. EffectPos supplies every position and remembers it
 * in vecBefore, which is the fallback for the next pointer position that lands outside the area.
 */
#include "ui/effect/TapEffect.h"

#include "engine/canvas/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

void TapEffect::Awake() {
  if (prefabEffect) {
    engine::Node& made = prefabEffect(node());
    made.SetActive(false);
    instanceEffect = &made;
  }
  if (prefabDragEffect) {
    DragEffect& drag = engine::Instantiate(*prefabDragEffect, node());
    drag.node().SetActive(false);
    drag.node().SetActive(true);
    drag.StopParticle();
    instanceDrag = &drag;
  }
}

void TapEffect::Update() {
  engine::Node* effect = instanceEffect.get();
  if (!effect) return;
  if (DragEffect* drag = instanceDrag.get()) drag->node().transform().localPosition = EffectPos();
  if (engine::Input::GetMouseButtonDown(0)) {
    // Switching off and on again restarts the animation even when the last tap's effect is still
    // showing.
    effect->SetActive(false);
    effect->transform().localPosition = EffectPos();
    effect->SetActive(true);
    if (DragEffect* drag = instanceDrag.get()) drag->PlayParticle();
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    if (DragEffect* drag = instanceDrag.get()) drag->StopParticle();
  }
}

engine::Vector3 TapEffect::EffectPos() {
  engine::Vector3 local = vecBefore;
  if (engine::Camera* cam = targetCamera.get()) {
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    world.z = 0;
    local = node().InverseTransformPoint(world);
  }
  // One axis out of range discards both: with vecBefore at (0.3, 0.4), a pointer at (1.5, 0.2)
  // gives (0.3, 0.4).
  if (local.x < -1 || local.x > 1 || local.y < -1 || local.y > 1) {
    local.x = vecBefore.x;
    local.y = vecBefore.y;
  }
  vecBefore = {local.x, local.y, -10};
  return vecBefore;
}

void TapEffect::OnApplicationPause(bool paused) {
  if (paused && instanceEffect) vecBefore = instanceEffect->transform().localPosition;
}
