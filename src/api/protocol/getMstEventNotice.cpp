/*
 * Asks for the notices of one event and keeps them in this object.
 */
#include "api/protocol/getMstEventNotice.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getMstEventNotice::getMstEventNotice() : Protocol("getMstEventNotice") {}

bool getMstEventNotice::Create(int eventId) {
  return CreateWith([&](JSONObject& r) { r.AddField("eventId", eventId); });
}

bool getMstEventNotice::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    // Assigned anew on each parsed reply; the list does not record which eventId was asked for, so
    // the caller must remember it.
    mstEventNoticeList = read::IfPresent<MstEventNoticeList>(j, "mstEventNoticeList");
  });
}

}  // namespace mallowfen::protocol
