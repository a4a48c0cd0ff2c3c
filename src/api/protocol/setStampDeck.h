/*
 * Declares the request that sends stamp decks with a fixed number of slots each.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"
#include "data/model/userStampDeck.h"

namespace mallowfen::protocol {

// Saves the edited stamp decks.
class setStampDeck : public Protocol {
 public:
  // It is both the least a deck may hold and the count sent.
  static constexpr int maxStampCnt = 5;

  setStampDeck();

  using Protocol::Create;
  bool Create(int deckId, const std::vector<std::shared_ptr<userStampDeck>>* decks);
};

}  // namespace mallowfen::protocol
