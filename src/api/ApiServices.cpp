#include "api/ApiErrorDialogService.h"
#include "api/protocol/PurchaseService.h"
#include "platform/SharedInstance.h"

ApiErrorDialogService* ApiErrorDialogService::Instance() {
  return platform::SharedInstance<ApiErrorDialogService>::Find();
}
void ApiErrorDialogService::Register(ApiErrorDialogService* service) {
  platform::SharedInstance<ApiErrorDialogService>::Lend(service);
}
PurchaseService* PurchaseService::Instance() {
  return platform::SharedInstance<PurchaseService>::Find();
}
void PurchaseService::Register(PurchaseService* service) {
  platform::SharedInstance<PurchaseService>::Lend(service);
}
