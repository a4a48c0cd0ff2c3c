/*
 * Plays one drop on the controller with the player, cards, hand type and shibari flag; `remain` is
 * written to the dump but isn't passed on, and the hand type is dumped as its number.
 */
#include "match/client/SequentialCommands/NoticeDropCard.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeDropCard::Execute(GameController& controller) {
  controller.DropCard(who, dropCardList, handType, flagShibari);
}

std::string NoticeDropCard::Dump() const {
  std::string text = "noticeDropCard " + std::to_string(commandIndex) + " " + std::to_string(who) +
                     " " + std::to_string(remain);
  for (int id : dropCardList)
    text += " " + std::to_string(id);
  return text + " " + std::to_string(static_cast<int>(handType)) + " " +
         std::to_string(flagShibari);
}

}  // namespace mallowfen::daifugo
