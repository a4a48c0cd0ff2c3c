#pragma once

#include <string>
#include <utility>
#include <vector>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeTradeCard": the cards one seat gives in the card trade.
class NoticeTradeCard : public NoticeCommand {
 public:
  NoticeTradeCard() = default;
  NoticeTradeCard(int commandIndex, int who, std::vector<int> tradeCardList)
      : NoticeCommand(commandIndex), who(who), tradeCardList(std::move(tradeCardList)) {}

  int who = 0;
  std::vector<int> tradeCardList;

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
