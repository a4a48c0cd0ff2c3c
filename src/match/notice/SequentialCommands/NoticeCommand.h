#pragma once

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// A match notice: a message that carries the server's sequence number and is
// executed in order through the controller.
class NoticeCommand : public Command {
 public:
  NoticeCommand() = default;
  explicit NoticeCommand(int commandIndex) : commandIndex(commandIndex) {}

  int commandIndex = 0;

  // The index the next notice should carry (the last read index + 1) and
  // whether that is checked; set by the decoders only.
  static inline int expectCommandIndex = 0;
  static inline bool noCheck = true;

  int CommandIndex() const { return commandIndex; }
  static void NoCheck() { noCheck = true; }
  static void StartCheck() { noCheck = false; }
};

}  // namespace mallowfen::daifugo
