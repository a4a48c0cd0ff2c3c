/*
 * Pairs a request keyed by presentSeq with the two present lists of its reply; the
 * using-declaration keeps the base Create callable beside the overload.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userMission.h"

namespace mallowfen::protocol {

// The present box.
class getPresentBoxInfo : public Protocol {
 public:
  getPresentBoxInfo();

  std::shared_ptr<class userPresentBoxList> userPresentBoxList;
  std::shared_ptr<class userFriendPresentBoxList> userFriendPresentBoxList;

  using Protocol::Create;
  // presentSeq is 64 bits wide; keep that width in callers.
  bool Create(int64_t presentSeq);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
