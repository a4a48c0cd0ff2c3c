/*
 * Carries a pass as a seat number, which Execute hands to GameController::Pass; who moves next
 * comes in a separate turn or period notice.
 */
#pragma once

#include <string>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticePassTurn": a seat passes.
class NoticePassTurn : public NoticeCommand {
 public:
  NoticePassTurn() = default;
  NoticePassTurn(int commandIndex, int who) : NoticeCommand(commandIndex), who(who) {}

  int who = 0;

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
