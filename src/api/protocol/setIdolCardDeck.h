/*
 * Declares the request that sends the card decks.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userIdolCard.h"

namespace mallowfen::protocol {

// Saves the edited card decks.
class setIdolCardDeck : public Protocol {
 public:
  setIdolCardDeck();

  using Protocol::Create;
  // Each deck needs at least five slots, though a slot itself may be null.
  bool Create(int setCardDeckId, const std::shared_ptr<userIdolCardDeckList>& decks);
};

}  // namespace mallowfen::protocol
