#include "ui/UiAppService.h"

#include "data/GameData.h"
#include "platform/SharedInstance.h"

namespace {
UiAppService* gService = nullptr;
}

UiAppService* UiAppService::Instance() {
  return gService;
}

void UiAppService::Register(UiAppService* service) {
  gService = service;
}

void UiAppService::LoadTitle() {
  GameData::Instance().selectScene = TitleSceneIds::TITLE;
  if (UiAppService* app = Instance()) app->LoadMenu();
}
