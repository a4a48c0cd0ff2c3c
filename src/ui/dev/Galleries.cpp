#include "ui/dev/Galleries.h"

namespace ui::dev {

void RegisterWidgetGalleries() {
  RegisterGridGallery();
  RegisterNumbersGallery();
  RegisterInputGallery();
  RegisterEffectsGallery();
  RegisterLayoutGallery();
  RegisterPlatesGallery();
  RegisterCardsGallery();
}

}  // namespace ui::dev
