#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeDropCard": a seat plays cards, in the order played, with the
// period's hand type and the lock flags after the play.
class NoticeDropCard : public NoticeCommand {
 public:
  NoticeDropCard() = default;
  NoticeDropCard(int commandIndex, int who, int remain, std::vector<int> dropCardList,
                 DaifugoConst::HandType handType, std::uint8_t flagShibari)
      : NoticeCommand(commandIndex),
        who(who),
        remain(remain),
        dropCardList(std::move(dropCardList)),
        handType(handType),
        flagShibari(flagShibari) {}

  int who = 0;
  int remain = 0;  // cards left in that hand
  std::vector<int> dropCardList;
  DaifugoConst::HandType handType = DaifugoConst::HandType::FREE;
  std::uint8_t flagShibari = 0;

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
