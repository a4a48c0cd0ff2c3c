#pragma once

#include <string>

#include "match/DaifugoConst.h"
#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeTurnPlayer": whose turn it is, with the field's hand type and card
// count (SPADE3 tells the spade-3 holder that only the spade 3 may answer).
class NoticeTurnPlayer : public NoticeCommand {
 public:
  NoticeTurnPlayer() = default;
  NoticeTurnPlayer(int commandIndex, int who, DaifugoConst::HandType handType, int handCardNum)
      : NoticeCommand(commandIndex), who(who), handType(handType), handCardNum(handCardNum) {}

  int who = 0;
  DaifugoConst::HandType handType = DaifugoConst::HandType::FREE;
  int handCardNum = 0;

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
