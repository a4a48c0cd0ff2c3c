#pragma once

#include "engine/fx/FilteredImage.h"

namespace mallowfen {

// A UI image blended toward grey by `blend` (0 unchanged, 1 fully), applied at
// every material update, which runs every frame.
class ImageMono : public engine::FilteredImage {
 public:
  float blend = 0;

  void UpdateMaterial();

 protected:
  void LateUpdate() override;
};

}  // namespace mallowfen
