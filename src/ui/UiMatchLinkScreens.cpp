/*
 * Forwards the match link's screen requests to the popup manager and the indicator, holding no
 * state.
 */
#include "ui/UiMatchLinkScreens.h"

#include <utility>

#include "ui/Indicator.h"
#include "ui/MenuPopup.h"

void UiMatchLinkScreens::CloseAllPopups() {
  // Without a manager there are no popups to close.
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
}

void UiMatchLinkScreens::HideIndicator() {
  Indicator::Hide();
}

void UiMatchLinkScreens::ShowDialogOK(const std::string& title, const std::string& text,
                                      std::function<void()> onOK) {
  MenuPopup::ShowDialogOK(title, text, std::move(onOK), false);
}
