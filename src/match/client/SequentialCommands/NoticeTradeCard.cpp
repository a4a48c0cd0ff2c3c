/*
 * Gives the controller one player's traded cards as a list; the dump appends every card id, so its
 * length varies with the list.
 */
#include "match/client/SequentialCommands/NoticeTradeCard.h"

#include "match/GameController.h"

namespace mallowfen::daifugo {

void NoticeTradeCard::Execute(GameController& controller) {
  controller.TradeCard(who, tradeCardList);
}

std::string NoticeTradeCard::Dump() const {
  std::string text = "noticeTradeCard " + std::to_string(commandIndex) + " " + std::to_string(who);
  for (int id : tradeCardList)
    text += " " + std::to_string(id);
  return text;
}

}  // namespace mallowfen::daifugo
