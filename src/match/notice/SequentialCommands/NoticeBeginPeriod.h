#pragma once

#include <string>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeBeginPeriod": a period starts on an empty field.
class NoticeBeginPeriod : public NoticeCommand {
 public:
  NoticeBeginPeriod() = default;
  explicit NoticeBeginPeriod(int commandIndex) : NoticeCommand(commandIndex) {}

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
