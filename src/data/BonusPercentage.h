#pragma once

#include <cstdint>
#include <optional>

class userData;
class userInfo;
class MasterData;

// The player's bonus percentage for a match (GameData::totalPctg, sent as
// "issuiryoku"), from the favourite member's cards in the current deck, the
// player's icon and the intimacy level. Shared by the pre-match item
// selection, the deck screens and the icon selection.
namespace BonusPercentage {

// The rounded percentage, or none when the player has no icon (the caller
// keeps its value). 64-bit integer arithmetic throughout. The deck is the
// one whose id is userData::cardDeckId; without it the favourite's share is
// 0. An icon of rarity 4 whose favourite card is missing keeps its rarity
// row's factor.
std::optional<int64_t> Calculate(const userData& user, const userInfo* info,
                                 const MasterData* master, int64_t costumeUpSuicidePctg);

// Calculate on the game's records, stored in GameData::totalPctg when there
// is a value.
void CalculationTotalPctg();

}  // namespace BonusPercentage
