/*
 * Reads a card count and the collection list from the reply into this object; the request adds no
 * parameters of its own.
 */
#include "api/protocol/getCollectionInfoList.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getCollectionInfoList::getCollectionInfoList() : Protocol("getCollectionInfoList") {}

bool getCollectionInfoList::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    archiveCardCnt = Int(j, "archiveCardCnt");
    // Without class, the name would mean the member, not the type.
    userCollectionList = read::IfPresent<class userCollectionList>(j, "userCollectionList");
  });
}

}  // namespace mallowfen::protocol
