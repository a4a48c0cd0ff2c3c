#include "ui/TitleSceneService.h"

#include "data/GameData.h"
#include "engine/scene/ServiceSlot.h"

TitleSceneService* TitleSceneService::Instance() {
  return engine::ServiceSlot<TitleSceneService>::Find();
}

void TitleSceneService::Register(TitleSceneService* service) {
  engine::ServiceSlot<TitleSceneService>::Lend(service);
}

void RecordingTitleSceneService::ShowHome() {
  calls.push_back("ShowHome");
  current = TitleSceneIds::HOME;
}

void RecordingTitleSceneService::ShowGacha() {
  calls.push_back("ShowGacha");
  current = TitleSceneIds::GACHA;
}

void RecordingTitleSceneService::ShowCollection() {
  calls.push_back("ShowCollection");
  current = TitleSceneIds::COLLECTION;
}

void RecordingTitleSceneService::ShowShop() {
  calls.push_back("ShowShop");
  current = TitleSceneIds::SHOP;
}

void RecordingTitleSceneService::ShowExchange(int exchangeType) {
  calls.push_back("ShowExchange:" + std::to_string(exchangeType));
  current = TitleSceneIds::EXCHANGE;
}
