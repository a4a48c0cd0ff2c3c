#include "match/controller/DaifugoSceneService.h"

#include "platform/SharedInstance.h"

namespace mallowfen::daifugo {

DaifugoSceneService* DaifugoSceneService::Instance() {
  return platform::SharedInstance<DaifugoSceneService>::Find();
}
void DaifugoSceneService::Register(DaifugoSceneService* service) {
  platform::SharedInstance<DaifugoSceneService>::Lend(service);
}
void DaifugoSceneService::Withdraw(const DaifugoSceneService* service) {
  platform::SharedInstance<DaifugoSceneService>::Withdraw(service);
}

}  // namespace mallowfen::daifugo
