/*
 * Creates the shared panel registry on demand through the engine's service slot.
 */
#include "app/MenuPanelRegistry.h"

#include <memory>

#include "engine/scene/ServiceSlot.h"

MenuPanelRegistry& MenuPanelRegistry::Shared() {
  return engine::ServiceSlot<MenuPanelRegistry>::Get(
      [] { return std::make_unique<MenuPanelRegistry>(); });
}
