/*
 * Supplies the glowstick side of the deck editor: it reads owned items and stored decks from
 * GameData, item records from MasterData, and keeps three working decks of its own.
 * SetSelectCyalume turns the owned list into cells, whose taps return through OnSelectItem to the
 * base's ChooseItem. The base reads and fills the slots by id through SlotId and FillSlot, and
 * SendDecks hands all three working decks to the client. The reply is passed back to the base's
 * OnDecksSent.
 */
#include "collection/cheer/CyalumeSelect.h"

#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/setCyalumeDeck.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstCyalume.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "data/model/userStampDeck.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"

namespace {

std::shared_ptr<MstCyalumeList> Masters() {
  MasterData* master = MasterData::Instance();
  return master ? master->mstCyalumeList : nullptr;
}

std::shared_ptr<userInfo> Info() {
  return GameData::Instance()._userInfo;
}

// Missing player data, a missing list and an item not owned all count as 0, so callers need no
// checks of their own.
int OwnedCount(int cyalumeId) {
  std::shared_ptr<userInfo> info = Info();
  if (!info || !info->userCyalumeList) return 0;
  std::shared_ptr<userCyalume> owned = info->userCyalumeList->FindById(cyalumeId);
  return owned ? owned->cyalumeCnt : 0;
}

}  // namespace

CyalumeSelect::CyalumeSelect() {
  // Gives each entry a blank deck from the start, so WorkingDeck has an array to return even
  // before NewWorkingDeck has run for that index.
  for (auto& deck : userCyalumeDeckBuf)
    deck = std::make_shared<userCyalumeDeck>();
}

void CyalumeSelect::SetSelectCyalume() {
  // Reset and cleanup come before the data checks: if anything needed is missing, the list ends up
  // empty with hasNew false instead of keeping old cells.
  hasNew = false;
  for (auto& cell : cyalumeItems)
    if (CyalumeItem* c = cell.get()) c->node().Destroy();
  cyalumeItems.clear();
  std::shared_ptr<userInfo> info = Info();
  std::shared_ptr<MstCyalumeList> masters = Masters();
  engine::Node* parent = goParent.get();
  if (!info || !info->userCyalumeList || !masters || !parent) return;
  // The cells' callbacks hold a Ref and test it on each tap, so a tap arriving after the editor is
  // gone does nothing.
  engine::Ref<CyalumeSelect> self(this);
  for (const auto& owned : *info->userCyalumeList) {
    if (!owned) continue;
    std::shared_ptr<MstCyalume> mst = masters->FindById(owned->cyalumeId);
    if (!mst) continue;  // not listed, and its new mark does not count
    CyalumeItem& cell = engine::Instantiate(prefabCyalumeItem, *parent);
    // The size before the cell is appended serves as its number, so skipped records leave no gaps:
    // if the second of three has no master record, the others get 0 and 1.
    cell.node().SetName(ui::ItemName(static_cast<int>(cyalumeItems.size())));
    if (owned->isNew) hasNew = true;
    cell.SetSyutampData(mst, owned->cyalumeCnt, IsSet(owned->cyalumeId), owned->isNew,
                        [self](std::shared_ptr<MstCyalume> c) {
                          if (CyalumeSelect* s = self.get()) s->OnSelectItem(std::move(c));
                        });
    cyalumeItems.emplace_back(cell);
  }
}

void CyalumeSelect::OnSelectItem(std::shared_ptr<MstCyalume> cyalume) {
  // A cell without a record reports id 0, the value that stands for an empty slot.
  ChooseItem(cyalume ? cyalume->cyalumeId : 0);
}

int* CyalumeSelect::DeckInUse() {
  auto& data = GameData::Instance()._userData;
  return data ? &data->cyalumeDeckId : nullptr;
}

void CyalumeSelect::NewWorkingDeck(int index) {
  auto deck = std::make_shared<userCyalumeDeck>();
  // Index 0 gets id 1 and index 2 gets id 3. The id is set before the lookup, so a deck the player
  // has not stored yet still carries its proper id when sent.
  deck->cyalumeDeckId = index + 1;
  std::shared_ptr<userInfo> info = Info();
  // The stored record is copied into a new object rather than shared, which keeps the working deck
  // a separate object from the one StoredDeck returns.
  if (info && info->userCyalumeDeckList)
    if (auto stored = info->userCyalumeDeckList->FindById(index + 1)) deck->Copy(*stored);
  userCyalumeDeckBuf[static_cast<std::size_t>(index)] = std::move(deck);
}

CheerDeckSelect::DeckIds* CyalumeSelect::WorkingDeck(int index) const {
  if (index < 0 || index >= deckMaxCnt) return nullptr;
  const auto& deck = userCyalumeDeckBuf[static_cast<std::size_t>(index)];
  return deck ? &deck->cyalumeIds : nullptr;
}

const CheerDeckSelect::DeckIds* CyalumeSelect::StoredDeck(int deckId) const {
  std::shared_ptr<userInfo> info = Info();
  if (!info || !info->userCyalumeDeckList) return nullptr;
  std::shared_ptr<userCyalumeDeck> stored = info->userCyalumeDeckList->FindById(deckId);
  // Points into the player's own record and does not keep it alive, so use the result at once and
  // do not hold it across a change of the deck list.
  return stored ? &stored->cyalumeIds : nullptr;
}

void CyalumeSelect::MarkCells() {
  // Updates the marks on the existing cells, which avoids rebuilding the list and requesting every
  // icon again.
  for (auto& cell : cyalumeItems)
    if (CyalumeItem* c = cell.get()) c->ActiveSetIcon(c->cyalume && IsSet(c->cyalume->cyalumeId));
}

bool CyalumeSelect::MasterLoaded() const {
  return Masters() != nullptr;
}

int CyalumeSelect::SlotId(int slot) const {
  if (slot < 0 || slot >= slotCnt) return 0;
  const CyalumeDeckItem* item = cyalumeDeck[static_cast<std::size_t>(slot)].get();
  return item && item->cyalume ? item->cyalume->cyalumeId : 0;
}

void CyalumeSelect::FillSlot(int slot, int id) {
  if (slot < 0 || slot >= slotCnt) return;
  CyalumeDeckItem* item = cyalumeDeck[static_cast<std::size_t>(slot)].get();
  if (!item) return;
  std::shared_ptr<MstCyalumeList> masters = Masters();
  // Id 0 or an id without a master record gives a null record, which empties the slot with count
  // 0. A known id the player owns 20 of fills it with count 20.
  std::shared_ptr<MstCyalume> mst = id != 0 && masters ? masters->FindById(id) : nullptr;
  item->SetCyalumeData(mst, mst ? OwnedCount(id) : 0);
}

bool CyalumeSelect::SendDecks(int deckId) {
  Client* client = Client::Instance();
  if (!client) return false;
  // The vector shares the working decks instead of copying them, and it exists just for the length
  // of this call.
  const std::vector<std::shared_ptr<userCyalumeDeck>> decks(userCyalumeDeckBuf.begin(),
                                                            userCyalumeDeckBuf.end());
  return client->SetCyalumeDeck(deckId, &decks,
                                IndicatorReply(this, &CyalumeSelect::OnSetCyalumeDeck));
}

void CyalumeSelect::OnSetCyalumeDeck(ClientBase::RESULTTYPE result,
                                     std::shared_ptr<mallowfen::protocol::setCyalumeDeck> message) {
  OnDecksSent(result, std::move(message));
}

mallowfen::protocol::codes::resetNewFlg::FlagType CyalumeSelect::NewFlag() const {
  return mallowfen::protocol::codes::resetNewFlg::flg_cyalume;
}

engine::Template<CyalumeSelect> CyalumeSelectTemplate() {
  return {"CyalumeSelect", [](engine::Node& root) -> CyalumeSelect& {
            auto& self = root.AddComponent<CyalumeSelect>();
            cheer::EditorFrame frame = cheer::BuildEditorFrame(root, self, "サイリウム設定");
            // The index i links three things that must agree: the widget's name, the number
            // BindSlot reports when tapped, and the place in cyalumeDeck that SlotId and FillSlot
            // read.
            for (int i = 0; i < CheerDeckSelect::slotCnt; ++i) {
              CyalumeDeckItem& slot = engine::Instantiate(CyalumeDeckItemTemplate(), frame.deck);
              slot.node().SetName(mallowfen::Format("cyalumeDeck{0}", i));
              cheer::BindSlot(slot.node(), i, frame, self);
              self.cyalumeDeck[static_cast<std::size_t>(i)] = slot;
            }
            // Must be set before SetSelectCyalume runs, since that instantiates each cell from it.
            self.prefabCyalumeItem = CyalumeItemTemplate();
            return self;
          }};
}
