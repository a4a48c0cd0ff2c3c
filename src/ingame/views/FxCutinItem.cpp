/*
 * Swaps the picture of a cut-in and replays its entrance.
 */
#include "ingame/views/FxCutinItem.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace mallowfen::daifugo {

float FxCutinItem::Show(engine::SpritePtr sprite) {
  if (engine::Image* img = spriteMember.get()) {
    const bool has = sprite != nullptr;
    img->SetSprite(std::move(sprite));
    img->SetEnabled(has);
  }
  // Off first, so an item still showing is activated afresh and its entrance restarts.
  node().SetActive(false);
  node().SetActive(true);
  return waitTime;
}

void FxCutinItem::Hide() {
  node().SetActive(false);
}

}  // namespace mallowfen::daifugo
