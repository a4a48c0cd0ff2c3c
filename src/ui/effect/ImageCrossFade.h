#pragma once

#include "engine/fx/FilteredImage.h"
#include "engine/render/Sprite.h"

namespace mallowfen {

// A UI image that cross-fades from sourceImageA (its own sprite when not
// set) to sourceImageB by `blend`, 0 all A, 1 all B. The image's colour
// tints both. Changes of the sprites and the blend show from the next
// material update, which runs every frame.
class ImageCrossFade : public engine::CrossFadeImage {
 public:
  engine::SpritePtr sourceImageA;
  engine::SpritePtr sourceImageB;
  // `blend` is the cross-fade's own.

  void UpdateMaterial();

 protected:
  void LateUpdate() override;
};

}  // namespace mallowfen
