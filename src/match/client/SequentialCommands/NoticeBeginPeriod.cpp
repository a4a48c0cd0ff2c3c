/*
 * Starts the period on the controller; the notice brings no further data there, so the dump shows
 * just the command index.
 */
#include "match/client/SequentialCommands/NoticeBeginPeriod.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeBeginPeriod::Execute(GameController& controller) {
  controller.BeginPeriod();
}

std::string NoticeBeginPeriod::Dump() const {
  return "noticeBeginPeriod " + std::to_string(commandIndex);
}

}  // namespace mallowfen::daifugo
