/*
 * Keeps the tab switcher in a service slot that borrows the pointer, so the registrant keeps
 * ownership.
 */
#include "ui/TitleSceneService.h"

#include "data/GameData.h"
#include "engine/scene/ServiceSlot.h"

TitleSceneService* TitleSceneService::Instance() {
  return engine::ServiceSlot<TitleSceneService>::Find();
}

void TitleSceneService::Register(TitleSceneService* service) {
  engine::ServiceSlot<TitleSceneService>::Lend(service);
}
