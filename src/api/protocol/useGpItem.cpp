/*
 * Names the useGpItem request and keeps the gpInfo record of its reply.
 */
#include "api/protocol/useGpItem.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

useGpItem::useGpItem() : Protocol("useGpItem") {}

bool useGpItem::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // The word class is needed because the member hides its type's name here.
    if (j->HasField("gpInfo")) gpInfo = read::IfPresent<class gpInfo>(j, "gpInfo");
  });
}

}  // namespace mallowfen::protocol
