/*
 * Reads stamp and cyalume decks from JSON records and finds a deck in its list by id.
 */
#include "data/model/userStampDeck.h"
#include "foundation/JSonBasedListImpl.h"

// The header declares both list templates extern, so their code is generated here; without these
// two lines, users of the lists would fail to link.
template class mallowfen::JSonBasedList<userStampDeck>;
template class mallowfen::JSonBasedList<userCyalumeDeck>;

using namespace recordjson;

bool userStampDeck::ParseJSON(const Json& json) {
  if (!json) return false;
  deckId = Int(json, "deckId");
  // Key numbers run one ahead of the slots: slot 0 asks for number 1 and slot 4 for number 5.
  for (int i = 0; i < maxStampCnt; ++i)
    stampIds[i] = Int(json, Numbered(stampIdKey, i + 1));
  return true;
}

void userStampDeck::Copy(const userStampDeck& to) {
  deckId = to.deckId;
  stampIds = to.stampIds;
}

std::shared_ptr<userStampDeck> userStampDeckList::FindById(int id) const {
  return FindFirst(*this, [&](const userStampDeck& r) { return r.deckId == id; });
}

bool userCyalumeDeck::ParseJSON(const Json& json) {
  if (!json) return false;
  cyalumeDeckId = Int(json, "cyalumeDeckId");
  for (int i = 0; i < maxCyalumeCnt; ++i)
    cyalumeIds[i] = Int(json, Numbered("cyalumeId{0}", i + 1));
  return true;
}

void userCyalumeDeck::Copy(const userCyalumeDeck& to) {
  cyalumeDeckId = to.cyalumeDeckId;
  cyalumeIds = to.cyalumeIds;
}

std::shared_ptr<userCyalumeDeck> userCyalumeDeckList::FindById(int id) const {
  return FindFirst(*this, [&](const userCyalumeDeck& r) { return r.cyalumeDeckId == id; });
}
