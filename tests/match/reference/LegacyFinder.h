#pragma once

#include <span>
#include <vector>

#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo::legacy {

// The finder before move records, with the same contract as
// DaifugoLogic::FindSelectableCards on an explicit field: the reference the
// finder's lists are compared with, and the old side of the finder bench.
void FindSelectableCards(const DaifugoLogic::FieldState& field, std::span<const int> deck,
                         std::vector<int>* selectedCardList, DaifugoLogic::HandInfoList& out);
void FindSelectableCardsFree(const DaifugoLogic::FieldState& field, std::span<const int> deck,
                             std::vector<int>* selectedCardList, DaifugoLogic::HandInfoList& out);

}  // namespace mallowfen::daifugo::legacy
