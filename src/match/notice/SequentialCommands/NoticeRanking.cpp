/*
 * Logs one "state/place" pair for each seat, so "2/1" is a finished seat in first place.
 */
#include "match/notice/SequentialCommands/NoticeRanking.h"

namespace mallowfen::daifugo {

std::string NoticeRanking::Dump() const {
  std::string text = "noticeRanking " + std::to_string(commandIndex);
  for (std::size_t i = 0; i < state.size(); ++i)
    text += " " + std::to_string(state[i]) + "/" + std::to_string(ranking[i]);
  return text;
}

}  // namespace mallowfen::daifugo
