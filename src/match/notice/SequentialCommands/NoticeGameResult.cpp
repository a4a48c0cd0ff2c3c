/*
 * Logs whether a result came with the notice, without printing any of its content.
 */
#include "match/notice/SequentialCommands/NoticeGameResult.h"

#include <memory>

#include "match/GameResult.h"

namespace mallowfen::daifugo {

std::string NoticeGameResult::Dump() const {
  return "noticeGameResult " + std::to_string(commandIndex) + (resultJson ? " result" : "");
}

}  // namespace mallowfen::daifugo
