/*
 * Names the useGbtItem request and reads its reply through the inherited ReadMultiOpen.
 */
#include "api/protocol/useGbtItem.h"

namespace mallowfen::protocol {

useGbtItem::useGbtItem() : Protocol("useGbtItem") {}

bool useGbtItem::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) { ReadMultiOpen(j, 2); });
}

}  // namespace mallowfen::protocol
