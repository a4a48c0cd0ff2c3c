/*
 * Ties the popup::Mission kind to MissionTemplate, in the shared registry or in the one given.
 */
#include "home/mission/MissionScreens.h"

#include "home/mission/Mission.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterMissionScreens() {
  RegisterMissionPopups(PopupRegistry::Shared());
}

void RegisterMissionPopups(PopupRegistry& registry) {
  registry.Register<popup::Mission>(MissionTemplate());
}
