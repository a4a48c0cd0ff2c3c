/*
 * Rebuilds the sepia filter from the current blend in every LateUpdate.
 */
#include "ui/effect/ImageSepia.h"

namespace mallowfen {

void ImageSepia::UpdateMaterial() {
  SetFilter(engine::PixelFilter::Sepia(blend));
}

void ImageSepia::LateUpdate() {
  UpdateMaterial();
}

}  // namespace mallowfen
