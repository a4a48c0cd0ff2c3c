/*
 * Requests the payout with no keys of its own and takes the High & Low state that follows from the
 * reply.
 */
#include "api/protocol/payBackHighLow.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

payBackHighLow::payBackHighLow() : Protocol("payBackHighLow") {}

bool payBackHighLow::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    highLowInfo = read::IfPresent<class highLowInfo>(j, "highLowInfo");
  });
}

}  // namespace mallowfen::protocol
