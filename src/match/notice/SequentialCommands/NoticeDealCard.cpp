/*
 * Logs the size of each hand instead of its cards, so a full 54-card deal ends in "14 14 13 13".
 */
#include "match/notice/SequentialCommands/NoticeDealCard.h"

namespace mallowfen::daifugo {

std::string NoticeDealCard::Dump() const {
  std::string text = "noticeDealCard " + std::to_string(commandIndex);
  for (const std::vector<int>& hand : deck)
    text += " " + std::to_string(hand.size());
  return text;
}

}  // namespace mallowfen::daifugo
