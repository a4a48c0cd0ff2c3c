#pragma once

#include <memory>
#include <string>

#include "api/protocol/ProtocolRead.h"
#include "data/master/MstBannerModeSelect.h"
#include "foundation/JSONObject.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

// What getMultiOpenInfo answers, and useGbtItem answers the same: whether
// online play is open, and where to rejoin a running online match.
struct MultiOpenReply {
  int openEventType = 0;
  int heartBetCnt = 0;
  bool isCheckUseGbtItem = false;
  bool isOpen = false;
  std::string description;
  std::shared_ptr<MstBannerModeSelectList> mstBannerModeSelectList;
  std::string multiServerIp;
  int multiServerPort = 0;
  int authKey = 0;
  bool isPlaying = false;

 protected:
  // heartBetCnt falls back to the command's own default when absent; the
  // server address is read only while a match is being played.
  void ReadMultiOpen(const JSONObjectPtr& j, int defaultHeartBetCnt) {
    using namespace recordjson;
    openEventType = Int(j, "openEventType");
    heartBetCnt = Int(j, "heartBetCnt", defaultHeartBetCnt);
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
  }
};

}  // namespace mallowfen::protocol
