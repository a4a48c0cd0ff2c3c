/*
 * Shows a stamp by switching its node on with a new picture, and hides it by switching the node
 * off.
 */
#include "ingame/views/Shutamp.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace mallowfen::daifugo {

void Shutamp::Awake() {
  node().SetActive(false);
}

void Shutamp::Show(engine::SpritePtr sprite) {
  engine::Image* icon = shutampIcon.get();
  // With no sprite or icon, a stamp already on screen stays unchanged.
  if (!sprite || !icon) return;
  icon->SetSprite(std::move(sprite));
  // Switching off first makes a visible bubble start over.
  node().SetActive(false);
  node().SetActive(true);
}

void Shutamp::Hide() {
  node().SetActive(false);
}

}  // namespace mallowfen::daifugo
