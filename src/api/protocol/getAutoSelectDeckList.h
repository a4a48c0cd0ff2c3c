/*
 * Declares the request for deck proposals together with the fields its Parse fills.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userIdolCard.h"

namespace mallowfen::protocol {

// Automatic deck proposals for one deck.
class getAutoSelectDeckList : public Protocol {
 public:
  getAutoSelectDeckList();

  int intimacyLevel = 0;
  // Null until a reply is parsed. The word class selects the type, whose name this member shares.
  std::shared_ptr<class autoIdolCardDeckList> autoIdolCardDeckList;
  std::shared_ptr<class userIdolCardList> autoIdolCardList;

  using Protocol::Create;
  bool Create(int setCardDeckId, int64_t setCardSerialNo);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
