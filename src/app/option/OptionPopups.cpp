/*
 * Puts the templates of the settings menu, the options and the support form into the shared popup
 * slots.
 */
#include "app/option/OptionPopups.h"

#include "app/option/MenuMenu.h"
#include "app/option/MenuOption.h"
#include "app/option/Support.h"
#include "ui/PopupTemplates.h"

void RegisterOptionPopups() {
  PopupTemplates& slots = PopupTemplates::Shared();
  slots.MenuMenu.Fill(MenuMenuTemplate());
  slots.MenuOption.Fill(MenuOptionTemplate());
  slots.Support.Fill(SupportTemplate());
}
