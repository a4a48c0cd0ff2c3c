/*
 * Sends which presents to take and holds the reply, including the present lists as they stand
 * afterwards.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userIdolCard.h"
#include "data/model/userMission.h"

namespace mallowfen::protocol {

// Receives presents.
class receivePresentBox : public Protocol {
 public:
  receivePresentBox();

  std::string resultMsg;
  bool isDispSyogoDialog = false;
  int coinChangeHeartCnt = 0;
  std::shared_ptr<class userPresentBoxList> userPresentBoxList;
  std::shared_ptr<class userFriendPresentBoxList> userFriendPresentBoxList;
  // Shared with GameData after a reply that has the field; null here does not mean that GameData's
  // list is empty.
  std::shared_ptr<class cardLevelUpInfoList> cardLevelUpInfoList;

  using Protocol::Create;
  // isBulk travels as 1 or 0, and presentSeq is sent even when isBulk is true.
  bool Create(int presentBoxType, bool isBulk, int64_t presentSeq);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
