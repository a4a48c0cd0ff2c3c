#pragma once

#include <array>
#include <string>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeRanking": the state and finishing place of every seat, seat 0 first.
class NoticeRanking : public NoticeCommand {
 public:
  static constexpr int STATE_INPLAY = 0;
  static constexpr int STATE_HANSOKU = 1;     // out by a foul finish
  static constexpr int STATE_AGARI = 2;       // finished
  static constexpr int STATE_MIYAKOOCHI = 3;  // the former Daifugo dropped to last

  NoticeRanking() = default;
  NoticeRanking(int commandIndex, std::array<int, 4> state, std::array<int, 4> ranking)
      : NoticeCommand(commandIndex), state(state), ranking(ranking) {}

  std::array<int, 4> state{};
  std::array<int, 4> ranking{};  // 0 while still playing

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
