/*
 * Logs the seat to move, then the hand type as its enum number and the card count.
 */
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"

namespace mallowfen::daifugo {

std::string NoticeTurnPlayer::Dump() const {
  return "noticeTurnPlayer " + std::to_string(commandIndex) + " " + std::to_string(who) + " " +
         std::to_string(static_cast<int>(handType)) + " " + std::to_string(handCardNum);
}

}  // namespace mallowfen::daifugo
