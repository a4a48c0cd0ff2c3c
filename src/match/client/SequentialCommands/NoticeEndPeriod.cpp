/*
 * Ends the period on the controller without passing any data; the dump shows just the command
 * index.
 */
#include "match/client/SequentialCommands/NoticeEndPeriod.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeEndPeriod::Execute(GameController& controller) {
  controller.EndPeriod();
}

std::string NoticeEndPeriod::Dump() const {
  return "noticeEndPeriod " + std::to_string(commandIndex);
}

}  // namespace mallowfen::daifugo
