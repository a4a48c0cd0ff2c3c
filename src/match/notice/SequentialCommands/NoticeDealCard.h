/*
 * Carries the dealt hands as one message, which Execute passes whole to GameController::DealCard.
 */
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeDealCard": the four hands of the deal, seat 0 first.
class NoticeDealCard : public NoticeCommand {
 public:
  NoticeDealCard() = default;
  // The hands come by value and are moved in, so a caller that moves its array copies no cards.
  NoticeDealCard(int commandIndex, std::array<std::vector<int>, 4> deck)
      : NoticeCommand(commandIndex), deck(std::move(deck)) {}

  std::array<std::vector<int>, 4> deck;

  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo
