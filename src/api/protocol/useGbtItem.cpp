#include "api/protocol/useGbtItem.h"

#include "api/protocol/ProtocolRead.h"
#include "data/model/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

useGbtItem::useGbtItem() : Protocol("useGbtItem") {}

bool useGbtItem::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    openEventType = Int(j, "openEventType");
    heartBetCnt = Int(j, "heartBetCnt", 2);
    isCheckUseGbtItem = Bool(j, "isCheckUseGbtItem");
    isOpen = Bool(j, "isOpen");
    description = Str(j, "description");
    if (j->HasField("mstBannerModeSelectList"))
      mstBannerModeSelectList =
          read::IfPresent<MstBannerModeSelectList>(j, "mstBannerModeSelectList");
    isPlaying = Bool(j, "isPlaying");
    if (isPlaying) {
      multiServerIp = Str(j, "serverIp");
      multiServerPort = Int(j, "serverPortNo");
      authKey = Int(j, "authKey");
    }
  });
}

}  // namespace mallowfen::protocol
