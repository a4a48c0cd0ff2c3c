/*
 * Names the useHeartItem request, which adds no fields of its own.
 */
#include "api/protocol/useHeartItem.h"

namespace mallowfen::protocol {

useHeartItem::useHeartItem() : Protocol("useHeartItem") {}

}  // namespace mallowfen::protocol
