/*
 * Swaps an image's texture for a cached filtered copy when it is asked for, and draws a cross-fade
 * by running the base image's render twice with the sprite switched in between.
 */
#include "engine/fx/FilteredImage.h"

#include <algorithm>

#include "engine/canvas/UiFrame.h"
#include "engine/fx/FilteredTextures.h"

namespace engine {

void FilteredImage::SetFilter(const PixelFilter& filter) {
  if (filter.key() == filter_.key()) {
    filter_ = filter;
    return;
  }
  filter_ = filter;
  SetVerticesDirty();
}

std::shared_ptr<Texture> FilteredImage::mainTexture() const {
  return FilteredTextures::Get(Image::mainTexture(), filter_);
}

void CrossFadeImage::Render(DrawList& list, const detail::UiFrame& frame, float alpha) {
  float b = std::clamp(blend, 0.0f, 1.0f);
  if (!spriteB || b <= 0) {
    Image::Render(list, frame, alpha);
    return;
  }
  // Held so that the image's own sprite can be put back after the B pass.
  SpritePtr own = sprite();
  if (b < 1) Image::Render(list, frame, alpha);
  SetSprite(spriteB);
  Image::Render(list, frame, alpha * b);
  SetSprite(own);
}

}  // namespace engine
