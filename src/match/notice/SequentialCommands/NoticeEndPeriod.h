/*
 * Marks the end of a period as a message without data of its own; Execute only calls
 * GameController::EndPeriod, so its place in the sequence is what matters.
 */
#pragma once

#include <string>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeEndPeriod": the field is cleared.
class NoticeEndPeriod : public NoticeCommand {
 public:
  NoticeEndPeriod() = default;
  explicit NoticeEndPeriod(int commandIndex) : NoticeCommand(commandIndex) {}

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
