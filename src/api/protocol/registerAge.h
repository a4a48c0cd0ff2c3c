/*
 * Sends one age bracket, taken from the codes in ProtocolCodes.h.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"

namespace mallowfen::protocol {

// The player's age bracket for the spending limit.
class registerAge : public Protocol {
 public:
  using AgeType = codes::registerAge::AgeType;
  // Aliases of the shared codes, so callers can write registerAge::age_over while the values stay
  // defined in one place.
  static constexpr AgeType age_over = codes::registerAge::age_over;
  static constexpr AgeType age_middle = codes::registerAge::age_middle;
  static constexpr AgeType age_under = codes::registerAge::age_under;

  registerAge();

  using Protocol::Create;
  bool Create(AgeType ageType);
};

}  // namespace mallowfen::protocol
