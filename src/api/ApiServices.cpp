#include "api/ApiErrorDialogService.h"
#include "api/PurchaseService.h"

namespace {
ApiErrorDialogService* gDialog = nullptr;
PurchaseService* gPurchase = nullptr;
}  // namespace

ApiErrorDialogService* ApiErrorDialogService::Instance() {
  return gDialog;
}
void ApiErrorDialogService::Register(ApiErrorDialogService* service) {
  gDialog = service;
}
PurchaseService* PurchaseService::Instance() {
  return gPurchase;
}
void PurchaseService::Register(PurchaseService* service) {
  gPurchase = service;
}
