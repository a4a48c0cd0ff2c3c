#include "match/MatchAppService.h"
#include "match/MatchConnectionService.h"
#include "platform/SharedInstance.h"

namespace mallowfen::daifugo {

MatchAppService* MatchAppService::Instance() {
  return platform::SharedInstance<MatchAppService>::Find();
}
void MatchAppService::Register(MatchAppService* service) {
  platform::SharedInstance<MatchAppService>::Lend(service);
}

MatchConnectionService* MatchConnectionService::Instance() {
  return platform::SharedInstance<MatchConnectionService>::Find();
}
void MatchConnectionService::Register(MatchConnectionService* service) {
  platform::SharedInstance<MatchConnectionService>::Lend(service);
}
void MatchConnectionService::Withdraw(const MatchConnectionService* service) {
  platform::SharedInstance<MatchConnectionService>::Withdraw(service);
}

}  // namespace mallowfen::daifugo
