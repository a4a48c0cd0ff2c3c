#pragma once

#include <vector>

#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo::rulecheck {

// A second statement of the play rules, written from the rules themselves
// and sharing no code with the finder: is this play, declared as this kind
// of hand, legal for a player holding `deck` on `field`. In `play`, 1000
// stands for any one of the player's jokers.
bool IsLegalPlay(const DaifugoLogic::FieldState& field, const std::vector<int>& deck,
                 const std::vector<int>& play, DaifugoConst::HandType declared);

}  // namespace mallowfen::daifugo::rulecheck
