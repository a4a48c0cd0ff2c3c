/*
 * Hands the reply to the inherited ReadMultiOpen, which does the reading for this class.
 */
#include "api/protocol/getMultiOpenInfo.h"

namespace mallowfen::protocol {

getMultiOpenInfo::getMultiOpenInfo() : Protocol("getMultiOpenInfo") {}

bool getMultiOpenInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) { ReadMultiOpen(j, 3); });
}

}  // namespace mallowfen::protocol
