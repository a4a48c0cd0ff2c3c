/*
 * Declares the glowstick kind of the deck editor, which holds the slot widgets, list cells and
 * working decks while the base class drives the flow. The base reaches them through the protected
 * overrides, by index or item id, so it needs no glowstick types. Decks are edited in the working
 * copies and stay apart from the player's stored ones.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "collection/cheer/CheerDeckSelect.h"
#include "collection/cheer/CyalumeDeckItem.h"
#include "collection/cheer/CyalumeItem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstCyalume;
class userCyalumeDeck;
namespace mallowfen::protocol {
class setCyalumeDeck;
}

// The glowstick deck editor: three decks of five glowsticks, committed with
// setCyalumeDeck when closed (see CheerDeckSelect).
class CyalumeSelect : public CheerDeckSelect {
 public:
  // Filled by the template in row order, so the array index is the slot number.
  std::array<engine::Ref<CyalumeDeckItem>, slotCnt> cyalumeDeck;
  engine::Template<CyalumeItem> prefabCyalumeItem;
  // Index i holds deck id i + 1; SendDecks sends all three, changed or not.
  std::array<std::shared_ptr<userCyalumeDeck>, deckMaxCnt> userCyalumeDeckBuf;
  // Refs to the cells in list order, without owned items that lack a master record. Rebuilding
  // destroys the nodes before clearing this.
  std::vector<engine::Ref<CyalumeItem>> cyalumeItems;

  CyalumeSelect();

  void SetSelectCyalume();
  void OnSelectItem(std::shared_ptr<MstCyalume> cyalume);

 protected:
  int* DeckInUse() override;
  void NewWorkingDeck(int index) override;
  DeckIds* WorkingDeck(int index) const override;
  const DeckIds* StoredDeck(int deckId) const override;
  void BuildCells() override { SetSelectCyalume(); }
  void MarkCells() override;
  bool MasterLoaded() const override;
  int SlotId(int slot) const override;
  void FillSlot(int slot, int id) override;
  bool SendDecks(int deckId) override;
  mallowfen::protocol::codes::resetNewFlg::FlagType NewFlag() const override;

 private:
  void OnSetCyalumeDeck(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::setCyalumeDeck> message);
};

// "CyalumeSelect": the editor frame (see cheer::BuildEditorFrame) with the
// slots "deck/cyalumeDeck0".."4".
engine::Template<CyalumeSelect> CyalumeSelectTemplate();
