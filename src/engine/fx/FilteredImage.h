#pragma once

#include "engine/canvas/Image.h"
#include "engine/fx/PixelFilter.h"

namespace engine {

// A UI image drawn through a colour filter (mono, sepia or a hue,
// saturation and value shift): its texture is swapped for the filtered copy
// of the quantised filter. Masking and layout are the image's own.
class FilteredImage : public Image {
 public:
  const PixelFilter& filter() const { return filter_; }
  void SetFilter(const PixelFilter& filter);

  std::shared_ptr<Texture> mainTexture() const override;

 private:
  PixelFilter filter_;
};

// A UI image that fades from its own sprite to `spriteB` by `blend` (0: all
// its own, 1: all B), drawn as two passes: its sprite first, then B over
// it at alpha `blend`. Both sprites are laid out the same way (type, fill).
class CrossFadeImage : public Image {
 public:
  SpritePtr spriteB;
  float blend = 0;

  void Render(DrawList& list, const detail::UiFrame& frame, float alpha) override;
};

}  // namespace engine
