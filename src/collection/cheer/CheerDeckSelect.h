#pragma once

#include <array>
#include <memory>

#include "api/ClientBase.h"
#include "data/ProtocolCodes.h"
#include "engine/scene/Ref.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
class ToggleGroup;
}  // namespace engine
namespace mallowfen::protocol {
class resetNewFlg;
}

// The editor of the decks of one kind of cheering item (glowsticks, chat
// stamps): three decks of five item ids (0 an empty slot), one deck shown at
// a time with its five slot widgets, the owned items as cells below, and the
// commit when the close button is used. CyalumeSelect and SyutampSelect are
// its two kinds; each keeps its own records, widgets and request and answers
// the hooks below in them.
//
// Call flow: Start -> Open (working decks, cells, UpdateDeck); OnLeft /
// OnRight -> DeckChanged; OnDeckItemChange picks the slot; ChooseItem (the
// kind's OnSelectItem) fills or empties it and rewrites the working deck from
// the slot widgets; OnClose -> IsChangedDeck ? SendDecks : SendResetNew ->
// Close (GameData::Save, then the popup manager).
class CheerDeckSelect : public AbstractPopup {
 public:
  using DeckIds = std::array<int, 5>;
  static constexpr int deckMaxCnt = 3;
  static constexpr int slotCnt = 5;

  int deckItemNo = -1;  // the selected slot, -1 while none is
  int deckNo = -1;      // 0..2, the deck shown (deck id deckNo + 1)
  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Text> txtDeckMax;
  engine::Ref<engine::Text> txtDeckNow;
  int selectDeckIdBuf = 0;  // the deck in use when the editor opened
  bool hasNew = false;

  // The deck index of a deck in use: ids 1..3 are decks 0..2, any other id
  // (0 and below as well as ids above the three decks) is deck 1's.
  static int DeckNoOf(int deckId) { return deckId >= 1 && deckId <= deckMaxCnt ? deckId - 1 : 0; }

  void UpdateDeck();
  void DeckChanged();
  void OnLeft();
  void OnRight();
  void OnDeckItemChange(int deckItemNo);
  bool IsSet(int id) const;
  bool IsChangedDeck() const;
  void OnClose();
  void SendResetNew();
  void Close() override;

 protected:
  // The kind's side.
  // The deck in use (userData); nullptr without the player's data.
  virtual int* DeckInUse() = 0;
  // Working deck i (0..2) made anew with id i + 1, a copy of the stored deck
  // of that id when the player has one.
  virtual void NewWorkingDeck(int index) = 0;
  // Working deck i (0..2); nullptr outside them.
  virtual DeckIds* WorkingDeck(int index) const = 0;
  // The player's stored deck of `deckId`; nullptr when there is none.
  virtual const DeckIds* StoredDeck(int deckId) const = 0;
  // Builds the list cells (the kind's SetSelect...) and sets hasNew.
  virtual void BuildCells() = 0;
  // Every cell's in-deck mark := IsSet(its id).
  virtual void MarkCells() = 0;
  virtual bool MasterLoaded() const = 0;
  // The id slot widget `slot` holds (0 when empty or missing).
  virtual int SlotId(int slot) const = 0;
  // Slot widget `slot` shows item `id` (none when 0 or without a master
  // record) with the player's owned count of it.
  virtual void FillSlot(int slot, int id) = 0;
  // Sends the three working decks with `deckId` in use; false when nothing
  // was queued. Its reply goes to OnDecksSent.
  virtual bool SendDecks(int deckId) = 0;
  virtual mallowfen::protocol::codes::resetNewFlg::FlagType NewFlag() const = 0;

  void Start() override;
  // The chosen item's slot step (the kind's OnSelectItem with the item's id).
  void ChooseItem(int id);
  void OnDecksSent(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr message);

 private:
  void Open();
  void OnResetNewFlg(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::resetNewFlg> message);
  bool opened_ = false;
  bool pending_ = false;  // a commit request is on its way
};

// The editors' common frame, for the two templates: the panel with `title`,
// the page counter "txtDeckNow"/"txtDeckMax", the arrows "btnLeft" and
// "btnRight", the slot row "deck" (the kind puts its five slot widgets there
// and binds each with BindSlot), the list "scroll" with the cells' parent
// "goParent" and "btnClose"; the handlers of `self` bound in place.
namespace cheer {

struct EditorFrame {
  engine::Node& deck;
  engine::ToggleGroup& slots;
};
EditorFrame BuildEditorFrame(engine::Node& root, CheerDeckSelect& self, const char* title);
// Slot widget `slot`, the `index`-th of the row: a tap selects it
// (OnDeckItemChange(index)) and its "imgFrame" shows while it is selected.
void BindSlot(engine::Node& slot, int index, EditorFrame& frame, CheerDeckSelect& self);

}  // namespace cheer
