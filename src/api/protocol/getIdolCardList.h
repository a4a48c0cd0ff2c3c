#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/Intimacy.h"
#include "data/model/userIdolCard.h"

namespace mallowfen::protocol {

// A member's cards and the player's intimacy with that member.
class getIdolCardList : public Protocol {
 public:
  getIdolCardList();

  std::shared_ptr<Intimacy> intimacy;
  std::shared_ptr<class userIdolCardList> userIdolCardList;

  using Protocol::Create;
  bool Create(int memberId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
