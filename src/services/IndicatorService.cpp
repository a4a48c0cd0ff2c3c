#include "services/IndicatorService.h"

#include "platform/SharedInstance.h"

IndicatorService* IndicatorService::Instance() {
  return platform::SharedInstance<IndicatorService>::Find();
}

void IndicatorService::Register(IndicatorService* service) {
  platform::SharedInstance<IndicatorService>::Lend(service);
}
