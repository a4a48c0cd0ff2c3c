/*
 * Builds the log line from the name and sequence number alone, since this notice carries no other
 * data.
 */
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"

namespace mallowfen::daifugo {

std::string NoticeBeginPeriod::Dump() const {
  return "noticeBeginPeriod " + std::to_string(commandIndex);
}

}  // namespace mallowfen::daifugo
