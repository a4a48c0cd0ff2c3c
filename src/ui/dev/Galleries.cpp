#include "ui/dev/Galleries.h"

namespace ui::dev {

void RegisterWidgetGalleries() {
  RegisterGridGallery();
  RegisterNumbersGallery();
  RegisterInputGallery();
  RegisterEffectsGallery();
  RegisterLayoutGallery();
}

}  // namespace ui::dev
