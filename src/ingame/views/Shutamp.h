#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace mallowfen::daifugo {

// The stamp bubble over a player panel: hidden when made; each Show pops it
// up again with the new picture.
class Shutamp : public engine::Component {
 public:
  engine::Ref<engine::Image> shutampIcon;

  void Show(engine::SpritePtr sprite);
  void Hide();

 protected:
  void Awake() override;
};

}  // namespace mallowfen::daifugo
