#include "app/MenuPanelRegistry.h"

MenuPanelRegistry& MenuPanelRegistry::Shared() {
  static MenuPanelRegistry shared;
  return shared;
}
