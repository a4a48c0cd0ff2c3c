/*
 * Declares the request that sends glowstick decks with a fixed number of slots each.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"
#include "data/model/userStampDeck.h"

namespace mallowfen::protocol {

// Saves the edited glowstick decks.
class setCyalumeDeck : public Protocol {
 public:
  // Create rejects a deck with fewer ids and sends exactly this many.
  static constexpr int maxCyalumeCnt = 5;

  setCyalumeDeck();

  using Protocol::Create;
  bool Create(int cyalumeDeckId, const std::vector<std::shared_ptr<userCyalumeDeck>>* decks);
};

}  // namespace mallowfen::protocol
