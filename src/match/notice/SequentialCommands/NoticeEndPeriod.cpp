/*
 * Builds the log line from the name and sequence number, the only data this notice has.
 */
#include "match/notice/SequentialCommands/NoticeEndPeriod.h"

namespace mallowfen::daifugo {

std::string NoticeEndPeriod::Dump() const {
  return "noticeEndPeriod " + std::to_string(commandIndex);
}

}  // namespace mallowfen::daifugo
