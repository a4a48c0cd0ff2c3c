#pragma once

#include <cstdint>
#include <optional>

class userData;
class userInfo;
class userIdolCardList;
class MasterData;

// A deck's total special-attack bonus: the favourite member's cards in the
// deck, scaled by the player's icon and the intimacy with that member. The
// one computation behind the deck editor, the automatic-deck preview, the
// pre-match item selection ("issuiryoku", GameData::totalPctg) and the icon
// selection, so that all of them show and send the same number.
//
//   B  the icon factor: 10000 without an icon (or its masters); else its
//      rarity's factor, replaced by costumeUpSuicidePctg when a rarity-4
//      icon of the favourite member wears the favourite card's costume, and
//      a rarity-4 icon adds IconCountBonus of its costume;
//   C  the sum of suicidePctgNum of the deck's cards of the favourite member;
//   F  the intimacy factor (10000 without a row);
//   T  = F x ((C x B) / 10000), in 64 bits, each product saturating;
//   R  = GameData::TotalSuicidePctgRound(T): tenths of a percent.
namespace BonusPercentage {

// The player's icon as the total reads it.
struct IconData {
  int rarity = 0;     // the icon's rarity type; 0 while its master records are missing
  int costumeId = 0;  // rarity 4 only
  int memberId = 0;   // rarity 4 only: the icon id modulo 100
  int bonus = 10000;  // the rarity's factor, in ten-thousandths
};

// None when iconId is 0 or less.
std::optional<IconData> MakeIconData(int iconId, const MasterData* master);

// min(10 n - 10, 1000), n the copies the player holds of the icons of that
// costume; no lower bound (-10 without any).
int64_t IconCountBonus(int costumeId, const userInfo* info, const MasterData* master);

// The factor of an intimacy level, 10000 without its row.
int64_t IntimacyFactor(int level, const MasterData* master);

struct Entry {
  // The deck's slots in order; only the first five are read, a shorter list
  // reads as empty slots.
  const userIdolCardList* slots = nullptr;
  int64_t oshiSerialNo = 0;  // the deck's favourite card
  int memberId = 0;          // the deck's favourite member
  std::optional<IconData> icon;
  int64_t intimacyFactor = 10000;
  int64_t costumeUpSuicidePctg = 0;
  const userInfo* info = nullptr;  // the icons held, for the count bonus
  const MasterData* master = nullptr;
};

struct Total {
  int64_t R = 0;              // tenths of a percent
  bool costumeMatch = false;  // the icon's costume rule applied
  int64_t B = 10000;
  int64_t C = 0;
  int64_t T = 0;
};

Total Compute(const Entry& entry);

// The entry of the deck in use (the one whose id is userData::cardDeckId,
// its own favourite card and member; no slots without it), with the
// player's icon and the intimacy level of userData::intimacy (level 1
// without it). A screen that previews another icon replaces `icon`.
Entry DeckInUse(const userData& user, const userInfo* info, const MasterData* master,
                int64_t costumeUpSuicidePctg);

// R of the deck in use (the one whose id is userData::cardDeckId, its own
// favourite card and member; 0 without it), with the intimacy level of
// userData::intimacy (level 1 without it).
int64_t Calculate(const userData& user, const userInfo* info, const MasterData* master,
                  int64_t costumeUpSuicidePctg);

// Calculate on the game's records, stored in GameData::totalPctg.
void CalculationTotalPctg();

}  // namespace BonusPercentage
