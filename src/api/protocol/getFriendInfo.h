/*
 * Declares a friend list request whose one parameter is an enum naming the kind of list.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"

namespace mallowfen::protocol {

// A friend list.
class getFriendInfo : public Protocol {
 public:
  using getFriendTypes = codes::getFriendInfo::getFriendTypes;
  // These aliases let callers write getFriendInfo::list without the codes namespace; the values
  // themselves are set there.
  static constexpr getFriendTypes list = codes::getFriendInfo::list;
  static constexpr getFriendTypes pending = codes::getFriendInfo::pending;
  static constexpr getFriendTypes application = codes::getFriendInfo::application;
  static constexpr getFriendTypes recommended = codes::getFriendInfo::recommended;

  getFriendInfo();

  using Protocol::Create;
  bool Create(getFriendTypes type);
};

}  // namespace mallowfen::protocol
