/*
 * Passes the UI's indicator to the services through a slot, as a lent raw pointer.
 */
#include "services/IndicatorService.h"

#include "engine/scene/ServiceSlot.h"

IndicatorService* IndicatorService::Instance() {
  return engine::ServiceSlot<IndicatorService>::Find();
}

void IndicatorService::Register(IndicatorService* service) {
  engine::ServiceSlot<IndicatorService>::Lend(service);
}
