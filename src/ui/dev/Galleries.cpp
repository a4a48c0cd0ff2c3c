#include "ui/dev/Galleries.h"

namespace ui::dev {

void RegisterWidgetGalleries() {
  RegisterGridGallery();
  RegisterNumbersGallery();
  RegisterInputGallery();
  RegisterEffectsGallery();
  RegisterLayoutGallery();
  RegisterHeaderGallery();
}

}  // namespace ui::dev
