#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/GameSetup.h"
#include "match/notice/Command.h"
#include "match/notice/SequentialCommands/NoticeCommand.h"
#include "match/notice/nonSequentialCommands/NoticeMatchingComplete.h"

namespace mallowfen::daifugo {

// "successOchimodori": the rejoin was accepted, with the match as formed and
// its past notices in order.
class SuccessOchimodori : public Command {
 public:
  std::shared_ptr<NoticeMatchingComplete> noticeMatchingComplete;  // none when not sent
  std::vector<std::shared_ptr<NoticeCommand>> commandList;
  float remainChoukoTime = 0;  // seconds
  float remainBasicTime = 0;   // seconds
  int hayauchiCount = 0;
  std::vector<int> cyalumeState;

  // The set-up the match state reads (Game::InitOchimodori).
  OchimodoriSetup ToSetup() const;
  std::string Dump() const override {
    return "successOchimodori " + std::to_string(commandList.size());
  }
};

}  // namespace mallowfen::daifugo
