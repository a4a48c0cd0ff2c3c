/*
 * Pairs the key choice sent to the server with the outcome of the try and the box's state.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// Tries a lock box.
class openLockbox : public Protocol {
 public:
  openLockbox();

  bool isSuccessOpen = false;
  // Null until a reply supplies it; check before use.
  std::shared_ptr<LockboxRewardList> rewardList;
  std::shared_ptr<class lockBoxInfo> lockBoxInfo;

  using Protocol::Create;
  bool Create(int keyType, int keyCnt);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
