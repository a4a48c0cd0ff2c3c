#pragma once

#include <string>
#include <utility>
#include <vector>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeShakeCyalume": a seat shakes its glowsticks. Shown by the match
// screen at once.
class NoticeShakeCyalume : public Command {
 public:
  NoticeShakeCyalume() = default;
  NoticeShakeCyalume(int who, std::vector<int> cyalumeIdList)
      : who(who), cyalumeIdList(std::move(cyalumeIdList)) {}

  int who = 0;
  std::vector<int> cyalumeIdList;

  std::string Dump() const override { return "noticeShakeCyalume " + std::to_string(who); }
};

}  // namespace mallowfen::daifugo
