/*
 * Fills the deck block of the match result and follows its gauges to their end. SetData joins the
 * played deck, the card master and the match records slot by slot, and a slot that lacks one of
 * them gets no cell. ExpUp counts the cells it starts, and each reports to OnFinishCell, which
 * runs the finish callback when the count reaches zero. ExpUp and Evolution work on the cells kept
 * in deckCards, so SetData comes first.
 */
#include "collection/deck/CardDeckResult.h"

#include <cstddef>
#include <utility>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/Node.h"

namespace {

// Null both for missing master data and for an unknown id; SetData skips the slot in either case.
std::shared_ptr<MstIdolCard> FindCard(int cardId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList) return nullptr;
  return master->mstIdolCardList->FindByCardId(cardId);
}

// The deck the match was played with: the one whose id is the player's
// current deck id (secondary decks, 101 and up, included).
std::shared_ptr<userIdolCardDeck> PlayedDeck() {
  GameData& data = GameData::Instance();
  if (!data._userData || !data._userInfo || !data._userInfo->userIdolCardDeckList) return nullptr;
  return data._userInfo->userIdolCardDeckList->FindById(data._userData->cardDeckId);
}

}  // namespace

void CardDeckResult::SetData(std::shared_ptr<cardLevelUpInfoList> infos) {
  cardLevelUpInfos = std::move(infos);
  // A second fill replaces the cells of the first.
  for (const engine::Ref<CardDeckItemResult>& cell : deckCards)
    if (CardDeckItemResult* c = cell.get()) c->node().Destroy();
  deckCards.clear();
  if (!cardLevelUpInfos || cardLevelUpInfos->empty()) return;

  const std::shared_ptr<userIdolCardDeck> deck = PlayedDeck();
  if (!deck || !deck->userIdolCardList || !prefabCardDeckItemResult.build) return;
  // PlayedDeck gave a deck, so _userData is not null here; the home card itself may still be.
  const std::shared_ptr<userIdolCard> home = GameData::Instance()._userData->oshiIdolCardHome;

  const userIdolCardList& slots = *deck->userIdolCardList;
  // Stops at the shorter of the two lists: slots beyond the five anchors are not drawn, and a
  // short deck leaves anchors empty.
  for (std::size_t i = 0; i < slots.size() && i < goDeckItemUINode.size(); ++i) {
    const std::shared_ptr<userIdolCard>& c = slots[i];
    engine::Node* anchor = goDeckItemUINode[i].get();
    if (!c || !anchor) continue;
    std::shared_ptr<MstIdolCard> master = FindCard(c->cardId);
    if (!master) continue;
    std::shared_ptr<cardLevelUpInfo> record = cardLevelUpInfos->FindById(master->cardId);
    if (!record) {
      // The deck already holds the evolved card; the report is the one of
      // the card before evolution, which the cell shows first.
      record = cardLevelUpInfos->FindByEvolveId(master->cardId);
      if (!record) continue;
      // For a card 12 that became 13, the slot holds 13, no record has that id, and the record
      // found by its evolved id carries 12, so the cell is drawn with the master of 12.
      master = FindCard(record->cardId);
      if (!master) continue;
    }

    CardDeckItemResult& cell = engine::Instantiate(prefabCardDeckItemResult, *anchor);
    cell.SetCardData(master, c, record, nullptr);
    const int64_t serial = cell.userCard ? cell.userCard->cardSerialNo : 0;
    // Serial 0 means no card, so it must not match a deck whose favourite serial is also 0.
    cell.ActiveOshiFrame(serial != 0 && serial == deck->oshiCardSerialNo);
    cell.ActiveLockIcon(home && master->cardId == home->cardId);
    deckCards.emplace_back(cell);
  }
}

void CardDeckResult::ExpUp(OnFinishDelegate finish) {
  onFinish = std::move(finish);
  isFinish = false;
  finishCnt = 0;
  // A gauge may end after this panel is gone, so the cells hold a Ref that is checked and not a
  // bare pointer.
  engine::Ref<CardDeckResult> self(this);
  for (const engine::Ref<CardDeckItemResult>& ref : deckCards) {
    CardDeckItemResult* cell = ref.get();
    if (!cell || !cell->mstCard || !cell->info) continue;
    ++finishCnt;
    cell->ChangePhaseExpUp([self] {
      if (CardDeckResult* panel = self.get()) panel->OnFinishCell();
    });
  }
  if (finishCnt == 0) {
    isFinish = true;
    if (onFinish) {
      // Called through a copy, because the callback may replace onFinish or destroy this panel
      // while it runs.
      OnFinishDelegate f = onFinish;
      f();
    }
  }
}

void CardDeckResult::OnFinishCell() {
  // Once the run has finished, a late report must not lower the count or run the callback again.
  if (isFinish) return;
  if (--finishCnt > 0) return;
  isFinish = true;
  if (onFinish) {
    OnFinishDelegate f = onFinish;
    f();
  }
}

void CardDeckResult::Evolution(const cardLevelUpInfo& info) {
  for (const engine::Ref<CardDeckItemResult>& ref : deckCards) {
    CardDeckItemResult* cell = ref.get();
    // Compared with the record's card id, which is the one before evolution, and not with the id
    // the deck slot holds. The first match ends the search.
    if (cell && cell->info && cell->info->cardId == info.cardId) {
      cell->Evolution();
      return;
    }
  }
}
