#pragma once

#include "ui/number/ImageNumber.h"

// An ImageNumber that pops when told to: over 0.3 s it grows from 1 to 1.9
// times its size while fading out, then stays invisible until the next Play.
class ImageNumber_fx : public ImageNumber {
 public:
  // Seconds since the pop started.
  float anime_time = 0;

  void Play();

 protected:
  void Update() override;
};
