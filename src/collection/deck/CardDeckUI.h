#pragma once

#include <map>

#include "collection/deck/DeckUI.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

// The deck editor of the collection tab: the panel of the normal decks and,
// when present, the panel of the secondary decks, one shown at a time, and
// the two kind buttons.
class CardDeckUI : public engine::Component {
 public:
  engine::Ref<DeckUI> deckNormal;
  engine::Ref<DeckUI> deckSec;  // may be absent
  int normalDeckCount = 0;
  int secDeckCount = 0;

  // Once the working copy exists and the player has a deck.
  void Initialize(std::map<int, int> dicIntimacyLevel, DeckUI::OnChangeDeckId onChangeDeckId,
                  DeckUI::OnCardLongTap onCardLongTap);
  // Redraws the panel of the working copy's current deck.
  void UpdateDeck();
  void OnChangeDeckType(bool normal);
  void OnAutoSetDeck(bool normal);
  // Whether the working copy's deck of that id is a normal one.
  static bool IsNormal(int deckId);
};

engine::Template<CardDeckUI> CardDeckUITemplate();
