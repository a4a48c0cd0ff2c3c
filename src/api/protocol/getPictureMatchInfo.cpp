/*
 * Reads the current picture-matching state, three counters and a card list, out of the reply; the
 * request adds no keys of its own.
 */
#include "api/protocol/getPictureMatchInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getPictureMatchInfo::getPictureMatchInfo() : Protocol("getPictureMatchInfo") {}

bool getPictureMatchInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    remainDayCnt = Int(j, "remainDayCnt");
    noticeId = Int(j, "noticeId");
    remainOpenCnt = Int(j, "remainOpenCnt");
    // Made before the field is looked up, so a reply without "pictureCardList" leaves a new list
    // object here, not null.
    pictureCardList = std::make_shared<class pictureCardList>();
    if (j->HasField("pictureCardList")) pictureCardList->ParseJSON(j->GetField("pictureCardList"));
  });
}

}  // namespace mallowfen::protocol
