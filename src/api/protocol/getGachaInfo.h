/*
 * Declares the query for a member's gacha groups and the reply fields it keeps.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/master/MstGachaGroup.h"

namespace mallowfen::protocol {

// The gacha line-up of a member.
class getGachaInfo : public Protocol {
 public:
  getGachaInfo();

  int cardGachaTicketCnt = 0;
  // Set from the reply; Create sends its argument of the same name without storing it here.
  int memberId = 0;
  int remainCnt = 0;
  std::shared_ptr<MstGachaGroupList> mstGachaGroupList;

  using Protocol::Create;
  bool Create(int memberId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
