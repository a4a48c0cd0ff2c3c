/*
 * Logs a play in the order index, seat, cards left, card ids, hand type, lock flags; the last two
 * are printed as plain numbers.
 */
#include "match/notice/SequentialCommands/NoticeDropCard.h"

namespace mallowfen::daifugo {

std::string NoticeDropCard::Dump() const {
  std::string text = "noticeDropCard " + std::to_string(commandIndex) + " " + std::to_string(who) +
                     " " + std::to_string(remain);
  for (int id : dropCardList)
    text += " " + std::to_string(id);
  return text + " " + std::to_string(static_cast<int>(handType)) + " " +
         std::to_string(flagShibari);
}

}  // namespace mallowfen::daifugo
