/*
 * Forwards to the button and recolours the image; an unset reference is skipped, and without a
 * button IsInteractable is false.
 */
#include "ui/input/UIButtonCustom.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"

void UIButtonCustom::ButtonActive(bool isActive) {
  if (button) button->node().SetActive(isActive);
}

void UIButtonCustom::Interactable(bool interactable) {
  if (button) button->SetInteractable(interactable);
  if (img) img->SetColor(interactable ? defaultColor : disableColor);
}

bool UIButtonCustom::IsInteractable() const {
  return button && button->interactable();
}
