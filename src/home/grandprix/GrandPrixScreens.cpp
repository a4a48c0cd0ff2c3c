/*
 * Ties popup::GrandPrix to its template and its opening function, so that a popup opened through
 * the registry gets its record by way of ShowGrandPrix.
 */
#include "home/grandprix/GrandPrixScreens.h"

#include <memory>
#include <utility>

#include "data/model/EventRecords.h"
#include "home/grandprix/GrandPrix.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterGrandPrixScreens() {
  RegisterGrandPrixPopups(PopupRegistry::Shared());
}

void RegisterGrandPrixPopups(PopupRegistry& registry) {
  registry.Register<popup::GrandPrix>(
      GrandPrixTemplate(),
      [](GrandPrix& popup, std::shared_ptr<gpInfo> info) { popup.ShowGrandPrix(std::move(info)); });
}
