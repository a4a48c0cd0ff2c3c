/*
 * Fills in the stamp-specific hooks of CheerDeckSelect. SetSelectSyutamp builds one cell per owned
 * stamp, and a tap goes through OnSelectItem to the base class as a stamp id. Edits are made on
 * working decks in userStampDeckBuf, separate from the stored decks in the user info, until
 * SendDecks passes every working deck to the client and the reply returns through OnSetStampDeck.
 * Throughout, stamp id 0 means no stamp, and deck ids are the buffer index plus one.
 */
#include "collection/cheer/SyutampSelect.h"

#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/setStampDeck.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstStamp.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "data/model/userStampDeck.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"

namespace {

std::shared_ptr<MstStampList> Masters() {
  // Either the master data or its stamp list can be null, so each caller has to handle a null
  // result.
  MasterData* master = MasterData::Instance();
  return master ? master->mstStampList : nullptr;
}

std::shared_ptr<userInfo> Info() {
  return GameData::Instance()._userInfo;
}

}  // namespace

SyutampSelect::SyutampSelect() {
  // Gives every buffer entry a deck object from the start, so SendDecks has no null entries even
  // for an index that NewWorkingDeck was not called for.
  for (auto& deck : userStampDeckBuf)
    deck = std::make_shared<userStampDeck>();
}

void SyutampSelect::SetSelectSyutamp() {
  // Recomputed from the cells listed below; resetting it ahead of the early return keeps it false
  // when there is nothing to list.
  hasNew = false;
  for (auto& cell : syutanmpItems)
    if (SyutampItem* c = cell.get()) c->node().Destroy();
  syutanmpItems.clear();
  std::shared_ptr<userInfo> info = Info();
  std::shared_ptr<MstStampList> masters = Masters();
  engine::Node* parent = goParent.get();
  // Checked only after the old cells are gone, so missing data leaves an empty list rather than
  // stale cells.
  if (!info || !info->userStampList || !masters || !parent) return;
  // The tap callback keeps this reference instead of a raw pointer and resolves it at the time of
  // the tap, doing nothing if the editor is gone.
  engine::Ref<SyutampSelect> self(this);
  for (const auto& owned : *info->userStampList) {
    if (!owned) continue;
    std::shared_ptr<MstStamp> mst = masters->FindById(owned->stampId);
    if (!mst) continue;  // not listed, and its new mark does not count
    SyutampItem& cell = engine::Instantiate(prefabSyutampItem, *parent);
    // The number is the count of cells made so far, so skipped stamps leave no gap: if the second
    // of three owned stamps has no master, the names use 0 and 1.
    cell.node().SetName(ui::ItemName(static_cast<int>(syutanmpItems.size())));
    if (owned->isNew) hasNew = true;
    cell.SetSyutampData(mst, IsSet(owned->stampId), owned->isNew,
                        [self](std::shared_ptr<MstStamp> m) {
                          if (SyutampSelect* s = self.get()) s->OnSelectItem(std::move(m));
                        });
    syutanmpItems.emplace_back(cell);
  }
}

void SyutampSelect::OnSelectItem(std::shared_ptr<MstStamp> mst) {
  ChooseItem(mst ? mst->stampId : 0);
}

int* SyutampSelect::DeckInUse() {
  auto& data = GameData::Instance()._userData;
  // Points into the shared user data, so a write through it changes the player's deck id directly.
  return data ? &data->stampDeckId : nullptr;
}

void SyutampSelect::NewWorkingDeck(int index) {
  // Starts from a fresh deck and copies the stored one over it when it exists, so edits never
  // reach the stored deck. Index 0 works on deck 1. The index is not checked here and must lie in
  // 0 to deckMaxCnt - 1.
  auto deck = std::make_shared<userStampDeck>();
  deck->deckId = index + 1;
  std::shared_ptr<userInfo> info = Info();
  if (info && info->userStampDeckList)
    if (auto stored = info->userStampDeckList->FindById(index + 1)) deck->Copy(*stored);
  userStampDeckBuf[static_cast<std::size_t>(index)] = std::move(deck);
}

CheerDeckSelect::DeckIds* SyutampSelect::WorkingDeck(int index) const {
  if (index < 0 || index >= deckMaxCnt) return nullptr;
  const auto& deck = userStampDeckBuf[static_cast<std::size_t>(index)];
  return deck ? &deck->stampIds : nullptr;
}

const CheerDeckSelect::DeckIds* SyutampSelect::StoredDeck(int deckId) const {
  std::shared_ptr<userInfo> info = Info();
  if (!info || !info->userStampDeckList) return nullptr;
  std::shared_ptr<userStampDeck> stored = info->userStampDeckList->FindById(deckId);
  // The pointer does not keep the deck alive; it is good only while the user info's list still
  // holds that deck.
  return stored ? &stored->stampIds : nullptr;
}

void SyutampSelect::MarkCells() {
  // Updates the marks on the existing cells after a deck changes, without rebuilding the list.
  for (auto& cell : syutanmpItems)
    if (SyutampItem* c = cell.get()) c->ActiveSetIcon(c->mst && IsSet(c->mst->stampId));
}

bool SyutampSelect::MasterLoaded() const {
  return Masters() != nullptr;
}

int SyutampSelect::SlotId(int slot) const {
  if (slot < 0 || slot >= slotCnt) return 0;
  const SyutampDeckItem* item = syutampDeck[static_cast<std::size_t>(slot)].get();
  // An empty slot, a missing slot widget and an out-of-range index all read as 0.
  return item && item->mst ? item->mst->stampId : 0;
}

void SyutampSelect::FillSlot(int slot, int id) {
  if (slot < 0 || slot >= slotCnt) return;
  SyutampDeckItem* item = syutampDeck[static_cast<std::size_t>(slot)].get();
  if (!item) return;
  std::shared_ptr<MstStampList> masters = Masters();
  // The slot gets a null master for id 0, for an id the list does not know, and while no masters
  // are loaded.
  item->SetSyutampData(id != 0 && masters ? masters->FindById(id) : nullptr);
}

bool SyutampSelect::SendDecks(int deckId) {
  Client* client = Client::Instance();
  if (!client) return false;
  // Every working deck goes along, not just the one named by deckId. The vector shares the deck
  // objects rather than copying them, and it exists only until this function returns.
  const std::vector<std::shared_ptr<userStampDeck>> decks(userStampDeckBuf.begin(),
                                                          userStampDeckBuf.end());
  return client->SetStampDeck(deckId, &decks, IndicatorReply(this, &SyutampSelect::OnSetStampDeck));
}

void SyutampSelect::OnSetStampDeck(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::setStampDeck> message) {
  OnDecksSent(result, std::move(message));
}

mallowfen::protocol::codes::resetNewFlg::FlagType SyutampSelect::NewFlag() const {
  return mallowfen::protocol::codes::resetNewFlg::flg_syutamp;
}

engine::Template<SyutampSelect> SyutampSelectTemplate() {
  return {"SyutampSelect", [](engine::Node& root) -> SyutampSelect& {
            auto& self = root.AddComponent<SyutampSelect>();
            cheer::EditorFrame frame = cheer::BuildEditorFrame(root, self, "スタンプ設定");
            for (int i = 0; i < CheerDeckSelect::slotCnt; ++i) {
              SyutampDeckItem& slot = engine::Instantiate(SyutampDeckItemTemplate(), frame.deck);
              slot.node().SetName(mallowfen::Format("syutampDeck{0}", i));
              cheer::BindSlot(slot.node(), i, frame, self);
              // The position in syutampDeck has to match the index given to BindSlot, since SlotId
              // and FillSlot address the widgets by that number.
              self.syutampDeck[static_cast<std::size_t>(i)] = slot;
            }
            self.prefabSyutampItem = SyutampItemTemplate();
            return self;
          }};
}
