/*
 * Hands the whole notice to the controller, while the dump lists only hand sizes: index 3 with
 * hands of 13 and 14 gives "noticeDealCard 3 13 14".
 */
#include "match/client/SequentialCommands/NoticeDealCard.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeDealCard::Execute(GameController& controller) {
  controller.DealCard(*this);
}

std::string NoticeDealCard::Dump() const {
  std::string text = "noticeDealCard " + std::to_string(commandIndex);
  for (const std::vector<int>& hand : deck)
    text += " " + std::to_string(hand.size());
  return text;
}

}  // namespace mallowfen::daifugo
