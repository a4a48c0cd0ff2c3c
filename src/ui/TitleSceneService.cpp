#include "ui/TitleSceneService.h"

#include "data/GameData.h"
#include "platform/SharedInstance.h"

namespace {
TitleSceneService* gService = nullptr;
}

TitleSceneService* TitleSceneService::Instance() {
  return gService;
}

void TitleSceneService::Register(TitleSceneService* service) {
  gService = service;
}
