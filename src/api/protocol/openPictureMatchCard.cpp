/*
 * Sends the index of the card to turn and reads the counters, the cards and a possible matching
 * reward from the reply.
 */
#include "api/protocol/openPictureMatchCard.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

openPictureMatchCard::openPictureMatchCard() : Protocol("openPictureMatchCard") {}

bool openPictureMatchCard::Create(int idx) {
  return CreateWith([&](JSONObject& r) { r.AddField("idx", idx); });
}

bool openPictureMatchCard::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    remainDayCnt = Int(j, "remainDayCnt");
    noticeId = Int(j, "noticeId");
    remainOpenCnt = Int(j, "remainOpenCnt");
    // Unlike getPictureMatchInfo, no empty list is made up front here, so do not count on a list
    // object after a reply without this field.
    pictureCardList = read::IfPresent<class pictureCardList>(j, "pictureCardList");
    matchingReward = read::IfPresent<MatchingReward>(j, "matchingReward");
  });
}

}  // namespace mallowfen::protocol
