/*
 * Binds each service interface to its own engine::ServiceSlot, keyed by type; lookups use Find,
 * which takes no factory, so callers must handle nullptr.
 */
#include "engine/scene/ServiceSlot.h"
#include "match/MatchAppService.h"
#include "match/MatchConnectionService.h"

namespace mallowfen::daifugo {

MatchAppService* MatchAppService::Instance() {
  return engine::ServiceSlot<MatchAppService>::Find();
}
void MatchAppService::Register(MatchAppService* service) {
  engine::ServiceSlot<MatchAppService>::Lend(service);
}

MatchConnectionService* MatchConnectionService::Instance() {
  return engine::ServiceSlot<MatchConnectionService>::Find();
}
void MatchConnectionService::Register(MatchConnectionService* service) {
  engine::ServiceSlot<MatchConnectionService>::Lend(service);
}
// Suits a connection going away: unlike Register(nullptr), it leaves in place another connection
// that has registered since.
void MatchConnectionService::Withdraw(const MatchConnectionService* service) {
  engine::ServiceSlot<MatchConnectionService>::Withdraw(service);
}

}  // namespace mallowfen::daifugo
