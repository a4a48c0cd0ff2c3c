/*
 * Play arms the pop; Update advances the time and sets the scale and alpha factors that the
 * inherited mesh building applies.
 */
#include "ui/number/ImageNumber_fx.h"

#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

void ImageNumber_fx::Play() {
  anime_scale = 1;
  anime_alpha = 0;
  _visible = true;
  node().SetActive(true);
  SetAllDirty();
}

void ImageNumber_fx::Update() {
  if (_visible) {
    anime_time += engine::Time::deltaTime();
    if (anime_time < 0.3f) {
      // At 0.15 s this gives scale 1.45 and alpha 0.5.
      anime_scale = 1 + 3 * anime_time;
      anime_alpha = (0.3f - anime_time) * 3.3333f;
    } else {
      _visible = false;
    }
  } else {
    anime_scale = 1;
    anime_alpha = 0;
    anime_time = 0;
  }
  SetAllDirty();
}
