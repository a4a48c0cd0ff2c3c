#pragma once

#include <memory>
#include <string>

#include "api/Protocol.h"
#include "data/master/MstBannerModeSelect.h"

namespace mallowfen::protocol {

// Spends a watch for the bonus time of online play; answers as getMultiOpenInfo.
class useGbtItem : public Protocol {
 public:
  useGbtItem();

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

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
