/*
 * Colours a glowstick from `cyalumeId` and shows or hides it. Code that stores a new id calls
 * UpdateObjects afterwards, since the id alone changes nothing on screen.
 */
#include "ingame/views/FxCyalume.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace mallowfen::daifugo {

void FxCyalume::Init() {
  if (engine::Animator* a = node().GetComponentInChildren<engine::Animator>(true)) animator = *a;
  cyalumeId = 0;
  UpdateObjects();
  SetActive(false);
}

void FxCyalume::UpdateObjects() {
  // Only the ten glowstick ids colour a stick; anything else a peer sends
  // hides it.
  const int at = cyalumeId - kFirstId;
  // Id 503 gives index 2; 0 gives -501 and 511 gives 10, both outside the ten colours, so both
  // hide the node.
  if (at < 0 || at >= static_cast<int>(colors.size())) {
    SetActive(false);
    return;
  }
  const engine::Color& c = colors[static_cast<std::size_t>(at)];
  for (engine::Ref<engine::Image>& ref : Objects) {
    if (engine::Image* img = ref.get()) img->SetColor(engine::Color(c.r, c.g, c.b, img->color().a));
  }
  SetActive(true);
}

void FxCyalume::Shake() {
  if (cyalumeId == 0) return;
  if (engine::Animator* a = animator.get()) a->SetTrigger("cyalume");
}

void FxCyalume::SetActive(bool active) {
  node().SetActive(active);
}

}  // namespace mallowfen::daifugo
