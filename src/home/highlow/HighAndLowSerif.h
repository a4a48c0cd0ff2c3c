#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

// The member's speech bubble and face of High & Low: the lines of
// HighAndLowSerifData in the member's wording, the face from the member's
// guide pictures ("guidemember{0}", expressions in order).
class HighAndLowSerif : public engine::Component {
 public:
  using OnLoadResource = std::function<void()>;

  engine::Ref<engine::Image> imgMember;
  engine::Ref<engine::Text> txtSerif;
  std::vector<engine::SpritePtr> sprites;
  int pattern = 1;
  OnLoadResource onLoadResource;

  // Finds the member (the home card's, else the favourite) and loads the
  // pictures; the callback runs once they came, or at once when there is
  // no member to load.
  void SetSerif(OnLoadResource onLoad);
  void LoadResource(int id);
  // Says line `id`: the member's wording and face. An unknown id changes
  // nothing; a voice pattern outside 1..5 takes the first wording, an
  // expression past the pictures leaves the face.
  void Serif(int id);

 private:
  void Finish();
};
