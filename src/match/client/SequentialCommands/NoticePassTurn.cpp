/*
 * Passes the turn of player `who` on the controller; the dump puts that number after the command
 * index.
 */
#include "match/client/SequentialCommands/NoticePassTurn.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticePassTurn::Execute(GameController& controller) {
  controller.Pass(who);
}

std::string NoticePassTurn::Dump() const {
  return "noticePassTurn " + std::to_string(commandIndex) + " " + std::to_string(who);
}

}  // namespace mallowfen::daifugo
