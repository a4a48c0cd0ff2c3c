#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace mallowfen::daifugo {

// One full-screen cut-in: the guide member's picture for a special play in
// a frame of its own. A picture that has not loaded plays without it.
class FxCutinItem : public engine::Component {
 public:
  engine::Ref<engine::Image> spriteMember;
  float waitTime = 1;

  // Shows the cut-in; the seconds its caller waits.
  float Show(engine::SpritePtr sprite);
  void Hide();
};

}  // namespace mallowfen::daifugo
