/*
 * Sends closing to the popup manager and showing to the popup's node.
 */
#include "ui/AbstractPopup.h"

#include "ui/MenuPopup.h"

void AbstractPopup::Close() {
  if (MenuPopup* manager = MenuPopup::Instance()) manager->Close(this);
}

void AbstractPopup::OnActivate(bool b) {
  node().SetActive(b);
}
