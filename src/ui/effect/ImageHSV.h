#pragma once

#include "engine/fx/FilteredImage.h"

namespace mallowfen {

// A UI image shifted in hue (h, a fraction of a turn), saturation (times s)
// and value (times v), drawn at alpha a. Every frame the four values
// replace the image's filter and colour, so a colour set from code does not
// last: the colour becomes white at alpha a (the shift is the filter's).
class ImageHSV : public engine::FilteredImage {
 public:
  float h = 0;
  float s = 1;
  float v = 1;
  float a = 1;

  // Applies h, s, v and a now.
  void UpdateColor();

 protected:
  void LateUpdate() override;
};

}  // namespace mallowfen
