/*
 * Lends out the application service and runs the dialogs' shared return to the title.
 */
#include "ui/UiAppService.h"

#include "data/GameData.h"
#include "engine/scene/ServiceSlot.h"

UiAppService* UiAppService::Instance() {
  return engine::ServiceSlot<UiAppService>::Find();
}

void UiAppService::Register(UiAppService* service) {
  engine::ServiceSlot<UiAppService>::Lend(service);
}

void UiAppService::LoadTitle() {
  // Set before the reload so the menu scene finds it; it stays set even with no service
  // registered.
  GameData::Instance().selectScene = TitleSceneIds::TITLE;
  if (UiAppService* app = Instance()) app->LoadMenu();
}
