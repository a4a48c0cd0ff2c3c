/*
 * Tells the controller whose turn it is, with the hand type and card count; the dump writes the
 * hand type as its number.
 */
#include "match/client/SequentialCommands/NoticeTurnPlayer.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeTurnPlayer::Execute(GameController& controller) {
  controller.TurnPlayer(who, handType, handCardNum);
}

std::string NoticeTurnPlayer::Dump() const {
  return "noticeTurnPlayer " + std::to_string(commandIndex) + " " + std::to_string(who) + " " +
         std::to_string(static_cast<int>(handType)) + " " + std::to_string(handCardNum);
}

}  // namespace mallowfen::daifugo
