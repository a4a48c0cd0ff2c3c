#pragma once

#include <array>
#include <string>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticePlayerList": which seats are connected and which wait for a rejoin.
// Shown by the match screen at once; never reaches the controller.
class NoticePlayerList : public Command {
 public:
  NoticePlayerList() = default;
  NoticePlayerList(std::array<bool, 4> isOnline, std::array<bool, 4> isWaitintNaki)
      : isOnline(isOnline), isWaitintNaki(isWaitintNaki) {}

  std::array<bool, 4> isOnline{};
  std::array<bool, 4> isWaitintNaki{};

  std::string Dump() const override { return "noticePlayerList"; }
};

}  // namespace mallowfen::daifugo
