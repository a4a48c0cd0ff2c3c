/*
 * Copies both source images to the drawn sprites every frame, first adopting the current sprite as
 * source A if none is set.
 */
#include "ui/effect/ImageCrossFade.h"

namespace mallowfen {

void ImageCrossFade::UpdateMaterial() {
  if (!sourceImageA) sourceImageA = sprite();
  if (sprite() != sourceImageA) SetSprite(sourceImageA);
  spriteB = sourceImageB;
}

void ImageCrossFade::LateUpdate() {
  UpdateMaterial();
}

}  // namespace mallowfen
