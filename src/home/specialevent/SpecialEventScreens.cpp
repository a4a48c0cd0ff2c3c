/*
 * Registers the special event popup by pairing its template with a function that hands the event
 * record to ShowSpecialEvent; the start-up entry does this on the shared registry.
 */
#include "home/specialevent/SpecialEventScreens.h"

#include <memory>
#include <utility>

#include "data/model/EventRecords.h"
#include "home/specialevent/SpecialEvent.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterSpecialEventScreens() {
  RegisterSpecialEventPopups(PopupRegistry::Shared());
}

void RegisterSpecialEventPopups(PopupRegistry& registry) {
  registry.Register<popup::SpecialEvent>(
      SpecialEventTemplate(), [](SpecialEvent& popup, std::shared_ptr<idol13thGen> event) {
        popup.ShowSpecialEvent(std::move(event));
      });
}
