/*
 * Switches the deck editor between its two panels and passes the requests on to the right one. The
 * shared state is the working copy in GameData: its current deck id decides which panel shows, and
 * changing the kind may write a new id back. Deck counts are taken once in Initialize from the
 * player's own list and handed to a panel each time it is shown, so Initialize must run before the
 * kind is changed.
 */
#include "collection/deck/CardDeckUI.h"

#include <utility>

#include "data/GameData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "services/audio/AudioManager.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// The first deck of that kind in the player's list, else `otherwise`.
int FirstDeckOf(int deckType, int otherwise) {
  // Searches the player's own decks and not the working copy. Without a deck of the kind the
  // fallback id is used, 1 for normal and 101 for secondary in the calls below.
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->userIdolCardDeckList)
    if (auto deck = info->userIdolCardDeckList->FindByDeckType(deckType)) return deck->cardDeckId;
  return otherwise;
}

}  // namespace

bool CardDeckUI::IsNormal(int deckId) {
  const auto& copy = GameData::Instance().changedCardDeck;
  // A missing copy or an unknown id also gives false, so callers then turn to the secondary panel.
  if (!copy || !copy->decks) return false;
  auto deck = copy->decks->FindById(deckId);
  return deck && deck->deckType == 1;
}

void CardDeckUI::Initialize(std::map<int, int> dicIntimacyLevel,
                            DeckUI::OnChangeDeckId onChangeDeckId,
                            DeckUI::OnCardLongTap onCardLongTap) {
  // Both panels are hidden first, so that only the one chosen at the end is visible.
  if (DeckUI* n = deckNormal.get()) n->Hide();
  if (DeckUI* s = deckSec.get()) s->Hide();
  normalDeckCount = 0;
  secDeckCount = 0;
  const auto& info = GameData::Instance()._userInfo;
  if (info && info->userIdolCardDeckList) {
    for (const auto& deck : *info->userIdolCardDeckList) {
      if (!deck) continue;
      if (deck->deckType == 1) ++normalDeckCount;
      if (deck->deckType == 2) ++secDeckCount;
    }
  }
  // Both panels are prepared, even the one that stays hidden, so that a later change of kind needs
  // just Show.
  if (DeckUI* n = deckNormal.get())
    n->Initialize(dicIntimacyLevel, onChangeDeckId, onCardLongTap, true);
  if (DeckUI* s = deckSec.get())
    s->Initialize(dicIntimacyLevel, onChangeDeckId, onCardLongTap, false);
  const auto& copy = GameData::Instance().changedCardDeck;
  const int id = copy ? copy->deckId : 0;
  if (IsNormal(id)) {
    if (DeckUI* n = deckNormal.get()) n->Show(id, normalDeckCount);
  } else if (DeckUI* s = deckSec.get()) {
    s->Show(id, secDeckCount);
  }
}

void CardDeckUI::UpdateDeck() {
  const auto& copy = GameData::Instance().changedCardDeck;
  const int id = copy ? copy->deckId : 0;
  // The working copy's id only picks the panel; the panel redraws the deck id held in its own
  // counter.
  DeckUI* panel = IsNormal(id) ? deckNormal.get() : deckSec.get();
  if (panel) panel->ChangeCardDeck();
}

void CardDeckUI::OnChangeDeckType(bool normal) {
  ButtonSound();
  auto& copy = GameData::Instance().changedCardDeck;
  int id = copy ? copy->deckId : 0;
  if (normal) {
    // Secondary ids start at 101. A current deck that is already normal is kept; from 102, say,
    // the editor goes to the player's first normal deck.
    if (id > 100) {
      id = FirstDeckOf(1, 1);
      if (copy) copy->deckId = id;
    }
    if (DeckUI* s = deckSec.get()) s->Hide();
    if (DeckUI* n = deckNormal.get()) n->Show(id, normalDeckCount);
  } else {
    // The same rule the other way: deck 3 gives way to the first secondary deck, while 102 stays.
    if (id < 100) {
      id = FirstDeckOf(2, 101);
      if (copy) copy->deckId = id;
    }
    if (DeckUI* n = deckNormal.get()) n->Hide();
    if (DeckUI* s = deckSec.get()) s->Show(id, secDeckCount);
  }
}

void CardDeckUI::OnAutoSetDeck(bool normal) {
  ButtonSound();
  DeckUI* panel = normal ? deckNormal.get() : deckSec.get();
  if (panel) panel->OnAutoSetDeck();
}
