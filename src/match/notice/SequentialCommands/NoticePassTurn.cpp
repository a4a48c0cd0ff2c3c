/*
 * Logs a pass as the sequence number followed by the absolute seat number.
 */
#include "match/notice/SequentialCommands/NoticePassTurn.h"

namespace mallowfen::daifugo {

std::string NoticePassTurn::Dump() const {
  return "noticePassTurn " + std::to_string(commandIndex) + " " + std::to_string(who);
}

}  // namespace mallowfen::daifugo
