/*
 * Logs the giving seat and then its card ids; an empty trade ends after the seat number.
 */
#include "match/notice/SequentialCommands/NoticeTradeCard.h"

namespace mallowfen::daifugo {

std::string NoticeTradeCard::Dump() const {
  std::string text = "noticeTradeCard " + std::to_string(commandIndex) + " " + std::to_string(who);
  for (int id : tradeCardList)
    text += " " + std::to_string(id);
  return text;
}

}  // namespace mallowfen::daifugo
