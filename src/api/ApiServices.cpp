/*
 * Both services live in a ServiceSlot of their own type: Register lends the implementation and
 * Instance looks it up, so callers must handle nullptr while none is registered.
 */
#include "api/ApiErrorDialogService.h"
#include "api/protocol/PurchaseService.h"
#include "engine/scene/ServiceSlot.h"

ApiErrorDialogService* ApiErrorDialogService::Instance() {
  return engine::ServiceSlot<ApiErrorDialogService>::Find();
}
void ApiErrorDialogService::Register(ApiErrorDialogService* service) {
  engine::ServiceSlot<ApiErrorDialogService>::Lend(service);
}
PurchaseService* PurchaseService::Instance() {
  return engine::ServiceSlot<PurchaseService>::Find();
}
void PurchaseService::Register(PurchaseService* service) {
  engine::ServiceSlot<PurchaseService>::Lend(service);
}
