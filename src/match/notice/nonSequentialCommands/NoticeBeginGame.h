#pragma once

#include <string>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeBeginGame": the match begins. Carries nothing and changes nothing.
class NoticeBeginGame : public Command {
 public:
  std::string Dump() const override { return "noticeBeginGame"; }
};

}  // namespace mallowfen::daifugo
