/*
 * Declares the stamp variant of the deck editor: the base class asks for decks, slots and cells
 * through the protected overrides, and this class answers from its widget references and its
 * buffer of working decks.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "collection/cheer/CheerDeckSelect.h"
#include "collection/cheer/SyutampDeckItem.h"
#include "collection/cheer/SyutampItem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstStamp;
class userStampDeck;
namespace mallowfen::protocol {
class setStampDeck;
}

// The chat-stamp deck editor: three decks of five stamps, committed with
// setStampDeck when closed (see CheerDeckSelect).
class SyutampSelect : public CheerDeckSelect {
 public:
  // Slot widgets in slot order, set by the template; an entry may be empty, and the slot methods
  // then do nothing or report 0.
  std::array<engine::Ref<SyutampDeckItem>, slotCnt> syutampDeck;
  engine::Template<SyutampItem> prefabSyutampItem;
  // Working copies, where entry i holds deck id i + 1. The stored decks stay as they were while
  // these are edited.
  std::array<std::shared_ptr<userStampDeck>, deckMaxCnt> userStampDeckBuf;
  // One reference per listed stamp, in the order of the owned list; stamps without a master have
  // no entry.
  std::vector<engine::Ref<SyutampItem>> syutanmpItems;

  SyutampSelect();

  void SetSelectSyutamp();
  void OnSelectItem(std::shared_ptr<MstStamp> mst);

 protected:
  int* DeckInUse() override;
  void NewWorkingDeck(int index) override;
  // The pointer belongs to the buffer entry, so NewWorkingDeck for the same index makes it stale.
  DeckIds* WorkingDeck(int index) const override;
  const DeckIds* StoredDeck(int deckId) const override;
  void BuildCells() override { SetSelectSyutamp(); }
  void MarkCells() override;
  bool MasterLoaded() const override;
  int SlotId(int slot) const override;
  void FillSlot(int slot, int id) override;
  bool SendDecks(int deckId) override;
  mallowfen::protocol::codes::resetNewFlg::FlagType NewFlag() const override;

 private:
  void OnSetStampDeck(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::setStampDeck> message);
};

// "SyutampSelect": the editor frame (see cheer::BuildEditorFrame) with the
// slots "deck/syutampDeck0".."4".
engine::Template<SyutampSelect> SyutampSelectTemplate();
