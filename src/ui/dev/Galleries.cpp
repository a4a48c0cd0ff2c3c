/*
 * Registers the widget gallery pages one after another, by calling each page's own register
 * function.
 */
#include "ui/dev/Galleries.h"

namespace ui::dev {

void RegisterWidgetGalleries() {
  RegisterGridGallery();
  RegisterNumbersGallery();
  RegisterInputGallery();
  RegisterEffectsGallery();
  RegisterLayoutGallery();
  RegisterHeaderGallery();
  RegisterPlatesGallery();
  RegisterCardsGallery();
}

}  // namespace ui::dev
