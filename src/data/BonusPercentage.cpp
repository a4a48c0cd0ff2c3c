/*
 * Turns a deck, an icon and an intimacy level into one bonus figure, using integers with factors
 * in ten-thousandths. Calculate collects the inputs with DeckInUse and passes them to Compute,
 * which takes everything about the player from the Entry, so a caller can change a field in
 * between. Missing master records fall back to neutral factors of 10000, so a number comes out
 * even then. CalculationTotalPctg runs the same path on the game's records and keeps the result in
 * GameData.
 */
#include "data/BonusPercentage.h"

#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"

namespace BonusPercentage {

namespace {

constexpr std::size_t kSlots = 5;

// Values from the server may be anything: a product that leaves 64 bits
// stays at the bound it passed.
int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  // The signs of the factors give the side that was passed. A zero factor can't overflow, so it
  // needs no case here.
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  // A sum overflows only when both terms have the same sign, so the sign of b alone picks the
  // bound.
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

std::optional<IconData> MakeIconData(int iconId, const MasterData* master) {
  if (iconId <= 0) return std::nullopt;
  IconData data;
  // From here on the player does have an icon, so a missing record gives the default data, with
  // rarity 0 and factor 10000, and not nullopt.
  if (!master || !master->mstIconList || !master->mstIconRarityTypeList) return data;
  auto icon = master->mstIconList->FindById(iconId);
  if (!icon) return data;
  auto rarity = master->mstIconRarityTypeList->FindById(icon->rarityType);
  if (!rarity) return data;
  data.rarity = icon->rarityType;
  if (data.rarity == 4) {
    data.costumeId = icon->costumeId;
    // Icon id 1203, for example, gives member 3.
    data.memberId = iconId % 100;
  }
  data.bonus = rarity->upSuicidePctgNum;
  return data;
}

int64_t IconCountBonus(int costumeId, const userInfo* info, const MasterData* master) {
  int64_t n = 0;
  if (master && master->mstIconList && info && info->userIconList) {
    for (const auto& mst : *master->mstIconList) {
      if (!mst || mst->costumeId != costumeId) continue;
      if (auto held = info->userIconList->FindById(mst->iconId))
        n = SaturatingAdd(n, held->iconCnt);
    }
  }
  // Two copies of one icon and one of another with the same costume give n = 3 and a bonus of 20;
  // the cap is reached at n = 101.
  return std::min<int64_t>(SaturatingAdd(SaturatingMul(10, n), -10), 1000);
}

int64_t IntimacyFactor(int level, const MasterData* master) {
  if (!master || !master->mstIdolIntimacyLvList) return 10000;
  auto row = master->mstIdolIntimacyLvList->FindByLevel(level);
  return row ? row->upSuicidePctgNum : 10000;
}

Total Compute(const Entry& e) {
  Total t;
  std::shared_ptr<userIdolCard> oshiCard;
  if (e.slots) {
    const std::size_t n = std::min(kSlots, e.slots->size());
    for (std::size_t i = 0; i < n; ++i) {
      const auto& card = (*e.slots)[i];
      if (!card || card->cardSerialNo == 0) continue;
      // The favourite card counts only if it sits in one of the slots read. Serial 0 means none on
      // both sides, so an unset favourite can't match an empty slot.
      if (!oshiCard && e.oshiSerialNo != 0 && card->cardSerialNo == e.oshiSerialNo) oshiCard = card;
      if (card->memberId == e.memberId) t.C += card->suicidePctgNum;
    }
  }

  if (e.icon) {
    const IconData& icon = *e.icon;
    t.B = icon.bonus;
    // Only a rarity-4 icon has a member; its costume counts on the
    // favourite card of that member alone.
    if (icon.rarity == 4 && icon.memberId == e.memberId && oshiCard && e.master &&
        e.master->mstIdolCardList) {
      auto mst = e.master->mstIdolCardList->FindByCardId(oshiCard->cardId);
      if (mst && mst->costumeId == icon.costumeId) {
        // Takes the place of the rarity's factor and isn't added to it; the count bonus below then
        // goes on top of whichever factor stands.
        t.B = e.costumeUpSuicidePctg;
        t.costumeMatch = true;
      }
    }
    if (icon.rarity == 4)
      t.B = SaturatingAdd(t.B, IconCountBonus(icon.costumeId, e.info, e.master));
  }

  // The division comes before the intimacy factor and drops the fraction. With C = 333, B = 12345
  // and a factor of 11000, 4110885 / 10000 gives 411 and T is 4521000; dividing last would give
  // 4521973.
  t.T = SaturatingMul(e.intimacyFactor, SaturatingMul(t.C, t.B) / 10000);
  t.R = GameData::TotalSuicidePctgRound(t.T);
  return t;
}

// The Entry only borrows its pointers: the slots belong to the player's deck, so it has to be used
// before those records are replaced.
Entry DeckInUse(const userData& user, const userInfo* info, const MasterData* master,
                int64_t costumeUpSuicidePctg) {
  Entry e;
  // By the deck's id, never by its position: the list's order is the
  // server's and a position could name another deck.
  if (info && info->userIdolCardDeckList) {
    if (auto deck = info->userIdolCardDeckList->FindById(user.cardDeckId)) {
      e.slots = deck->userIdolCardList.get();
      e.oshiSerialNo = deck->oshiCardSerialNo;
      e.memberId = deck->memberId;
    }
  }
  e.icon = MakeIconData(user.iconId, master);
  e.intimacyFactor = IntimacyFactor(user.intimacy ? user.intimacy->level : 1, master);
  e.costumeUpSuicidePctg = costumeUpSuicidePctg;
  e.info = info;
  e.master = master;
  return e;
}

int64_t Calculate(const userData& user, const userInfo* info, const MasterData* master,
                  int64_t costumeUpSuicidePctg) {
  return Compute(DeckInUse(user, info, master, costumeUpSuicidePctg)).R;
}

void CalculationTotalPctg() {
  GameData& data = GameData::Instance();
  // Without a player's record the previous total is kept, not set to 0.
  if (!data._userData) return;
  const int64_t r = Calculate(*data._userData, data._userInfo.get(), MasterData::Instance(),
                              data.costumeUpSuicidePctg);
  // The result has 64 bits and the field is an int, so a value out of range stops at the int's
  // bound and doesn't wrap.
  data.totalPctg = static_cast<int>(
      std::clamp<int64_t>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace BonusPercentage
