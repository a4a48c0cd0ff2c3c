#pragma once

#include <functional>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ImageNumber;

// One key option of a lock box: `num` keys of kind `type` (1 silver, 2
// gold), disabled (and its number half transparent) when too few are held.
class LockBoxChallengKey : public engine::Component {
 public:
  using OnKeyChalleng = std::function<void(int type, int num)>;

  engine::Ref<ImageNumber> imgNum;
  engine::Ref<engine::Image> imgKey;
  engine::Ref<engine::Button> btn;
  int type = 0;
  int num = 0;
  OnKeyChalleng onKeyChalleng;

  void SetKey(int keyType, int keyNum, engine::SpritePtr spKey, bool isInteractable,
              OnKeyChalleng callback);
  void OnChalleng();
};
