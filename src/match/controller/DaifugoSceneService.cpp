/*
 * Gives the match core one shared place to find the loaded match scene, by passing lend, find and
 * withdraw to the same engine service slot.
 */
#include "match/controller/DaifugoSceneService.h"

#include "engine/scene/ServiceSlot.h"

namespace mallowfen::daifugo {

DaifugoSceneService* DaifugoSceneService::Instance() {
  return engine::ServiceSlot<DaifugoSceneService>::Find();
}
void DaifugoSceneService::Register(DaifugoSceneService* service) {
  engine::ServiceSlot<DaifugoSceneService>::Lend(service);
}
void DaifugoSceneService::Withdraw(const DaifugoSceneService* service) {
  engine::ServiceSlot<DaifugoSceneService>::Withdraw(service);
}

}  // namespace mallowfen::daifugo
