/*
 * Reads the general notice list from the reply; unlike getMstEventNotice, it sends no event id.
 */
#include "api/protocol/getMstNotice.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMstNotice::getMstNotice() : Protocol("getMstNotice") {}

bool getMstNotice::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    mstNoticeList = read::IfPresent<MstNoticeList>(j, "mstNoticeList");
  });
}

}  // namespace mallowfen::protocol
