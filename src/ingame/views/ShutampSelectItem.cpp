/*
 * Runs a stamp button from setup to tap: Init stores the id and callback, Update fetches the
 * picture on later frames, and a tap hands the id back through the callback. In and Out work on
 * the animator that Init looks up, so Init comes first. Id 0 marks an empty slot, which the other
 * methods keep hidden or leave alone.
 */
#include "ingame/views/ShutampSelectItem.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "ingame/media/IngameAssets.h"

namespace mallowfen::daifugo {

void ShutampSelectItem::Init(int id, OnClick click) {
  shutampId = id;
  onClick = std::move(click);
  if (auto* a = node().GetComponent<engine::Animator>()) rootAnimator = *a;
  node().SetActive(false);
  if (shutampId == 0) return;
  if (engine::Button* b = button.get()) {
    // Without this, a second Init would stack listeners and report one tap several times.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self = engine::Ref<ShutampSelectItem>(this)] {
      if (ShutampSelectItem* s = self.get()) s->OnTap();
    });
  }
  isLoaded = false;
  if (engine::Image* img = shutamp.get()) img->SetEnabled(false);
  node().SetActive(true);
}

void ShutampSelectItem::OnTap() {
  if (onClick) onClick(shutampId);
}

void ShutampSelectItem::SetActive(bool active) {
  node().SetActive(active && shutampId != 0);
}

void ShutampSelectItem::SetEnable(bool enable) {
  const engine::Color c = enable ? engine::Color::white() : color_disable;
  if (engine::Image* img = bg.get()) img->SetColor(c);
  if (engine::Image* img = shutamp.get()) img->SetColor(c);
  if (engine::Button* b = button.get()) b->SetInteractable(enable);
}

// Fires no trigger: a pending "out" is cleared, then the node is switched off and on again.
// Without an animator it returns early and visibility stays as it was.
void ShutampSelectItem::In() {
  if (shutampId == 0) return;
  engine::Animator* a = rootAnimator.get();
  if (!a) return;
  a->ResetTrigger("out");
  node().SetActive(false);
  node().SetActive(true);
}

void ShutampSelectItem::Out() {
  if (shutampId == 0) return;
  if (engine::Animator* a = rootAnimator.get()) a->SetTrigger("out");
}

void ShutampSelectItem::Update() {
  if (isLoaded || shutampId == 0) return;
  IngameAssets* assets = IngameAssets::Instance();
  engine::SpritePtr sprite = assets ? assets->GetShutamp(shutampId) : nullptr;
  // No sprite yet: isLoaded stays false, so the next frame asks again.
  if (!sprite) return;
  if (engine::Image* img = shutamp.get()) {
    img->SetSprite(std::move(sprite));
    img->SetEnabled(true);
  }
  isLoaded = true;
}

}  // namespace mallowfen::daifugo
