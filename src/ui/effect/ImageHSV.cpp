/*
 * Rebuilds the filter and colour from the current values in every LateUpdate.
 */
#include "ui/effect/ImageHSV.h"

namespace mallowfen {

void ImageHSV::UpdateColor() {
  SetFilter(engine::PixelFilter::Hsv(h, s, v));
  SetColor({1, 1, 1, a});
}

void ImageHSV::LateUpdate() {
  UpdateColor();
}

}  // namespace mallowfen
