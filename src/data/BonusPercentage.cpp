#include "data/BonusPercentage.h"

#include <algorithm>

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

// The favourite member's share of the deck.
int64_t FavouriteShare(const userData& user, const userInfo* info) {
  if (!info || !info->userIdolCardDeckList || !user.oshiCard) return 0;
  // By the deck's id, never by its position: the list's order is the
  // server's and a position could name another deck.
  auto deck = info->userIdolCardDeckList->FindById(user.cardDeckId);
  if (!deck || !deck->userIdolCardList) return 0;
  int64_t q = 0;
  for (const auto& card : *deck->userIdolCardList)
    if (card && card->memberId == user.oshiCard->memberId) q += card->suicidePctgNum;
  return q;
}

int64_t IconFactor(const userData& user, const userInfo* info, const MasterData* master,
                   int64_t costumeUpSuicidePctg) {
  if (!master || !master->mstIconList || !master->mstIconRarityTypeList) return 10000;
  auto icon = master->mstIconList->FindById(user.iconId);
  if (!icon) return 10000;
  auto rarity = master->mstIconRarityTypeList->FindById(icon->rarityType);
  if (!rarity) return 10000;
  int64_t p = rarity->upSuicidePctgNum;
  if (icon->rarityType != 4) return p;
  if (user.oshiCard && master->mstIdolCardList) {
    auto card = master->mstIdolCardList->FindByCardId(user.oshiCard->cardId);
    if (card && card->costumeId == icon->costumeId) p = costumeUpSuicidePctg;
  }
  int64_t n = 0;
  if (info && info->userIconList) {
    for (const auto& mst : *master->mstIconList) {
      if (!mst || mst->costumeId != icon->costumeId) continue;
      if (auto held = info->userIconList->FindById(mst->iconId)) n += held->iconCnt;
    }
  }
  return p + std::min<int64_t>(10 * n - 10, 1000);
}

int64_t IntimacyFactor(const userData& user, const MasterData* master) {
  if (!master || !master->mstIdolIntimacyLvList || !user.intimacy) return 10000;
  auto row = master->mstIdolIntimacyLvList->FindByLevel(user.intimacy->level);
  return row ? row->upSuicidePctgNum : 10000;
}

}  // namespace

std::optional<int64_t> Calculate(const userData& user, const userInfo* info,
                                 const MasterData* master, int64_t costumeUpSuicidePctg) {
  if (user.iconId <= 0) return std::nullopt;
  const int64_t q = FavouriteShare(user, info);
  const int64_t p = IconFactor(user, info, master, costumeUpSuicidePctg);
  const int64_t l = IntimacyFactor(user, master);
  const int64_t total = q * p / 10000 * l;
  return GameData::TotalSuicidePctgRound(total);
}

void CalculationTotalPctg() {
  GameData& data = GameData::Instance();
  if (!data._userData) return;
  if (auto v = Calculate(*data._userData, data._userInfo.get(), MasterData::Instance(),
                         data.costumeUpSuicidePctg))
    data.totalPctg = static_cast<int>(*v);
}

}  // namespace BonusPercentage
