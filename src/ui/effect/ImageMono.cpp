/*
 * Rebuilds the grey filter from the current blend in every LateUpdate.
 */
#include "ui/effect/ImageMono.h"

namespace mallowfen {

void ImageMono::UpdateMaterial() {
  SetFilter(engine::PixelFilter::Mono(blend));
}

void ImageMono::LateUpdate() {
  UpdateMaterial();
}

}  // namespace mallowfen
