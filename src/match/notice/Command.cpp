/*
 * Supplies the defaults for messages that override nothing: parsing fails, executing does nothing,
 * and the log text is empty.
 */
#include "match/notice/Command.h"

namespace mallowfen::daifugo {

bool Command::ParseMessage(ByteBuffer& /*buffer*/) {
  return false;
}

void Command::Execute(GameController& /*controller*/) {}

std::string Command::Dump() const {
  return "";
}

}  // namespace mallowfen::daifugo
