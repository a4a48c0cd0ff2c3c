/*
 * Turns JSON into owned cards, saved decks, automatic deck proposals, level-up reports and held
 * card types, and finds them in their lists by first match. Each parser returns false for null
 * input before it touches a field. None of them catches exceptions, so one thrown by a reader
 * passes to the caller and leaves the fields read so far in place. Decks and level-up reports
 * build their nested records with those records' own parsers.
 */
#include "data/model/userIdolCard.h"

#include <exception>

#include "foundation/JSonBasedListImpl.h"

// These instantiations answer the extern template declarations in the header; a new list type
// there needs a line here too.
template class mallowfen::JSonBasedList<userIdolCard>;
template class mallowfen::JSonBasedList<userIdolCardDeck>;
template class mallowfen::JSonBasedList<autoIdolCardDeck>;
template class mallowfen::JSonBasedList<cardLevelUpInfo>;
template class mallowfen::JSonBasedList<userHoldCard>;

using namespace recordjson;

bool userIdolCard::ParseJSON(const Json& json) {
  if (!json) return false;
  cardSerialNo = Long(json, "cardSerialNo");
  cardId = Int(json, "cardId");
  memberId = Int(json, "memberId");
  level = Int(json, "level");
  exp = Int(json, "exp");
  isNew = Bool(json, "isNew");
  // The rate is read twice from one key: sent as 250, it gives 2.5 here and 250 in suicidePctgNum.
  suicidePctg = Float(json, "suicidePctg") / 100.0f;
  suicidePctgNum = Int(json, "suicidePctg");
  gpSuicidePctg = Float(json, "gpSuicidePctg") / 100.0f;
  gpSuicidePctgNum = Int(json, "gpSuicidePctg");
  boostStatus = Int(json, "boostStatus");
  return true;
}

void userIdolCard::Copy(const userIdolCard& from) {
  *this = from;
}

// Copies of a card share a cardId, so this gives only the first in list order; a particular copy
// needs FindBySerialNo.
std::shared_ptr<userIdolCard> userIdolCardList::FindByCardId(int id) const {
  return FindFirst(*this, [&](const userIdolCard& r) { return r.cardId == id; });
}

std::shared_ptr<userIdolCard> userIdolCardList::FindByMemberId(int id) const {
  return FindFirst(*this, [&](const userIdolCard& r) { return r.memberId == id; });
}

// Serial number 0 matches the first empty slot when the list belongs to a deck.
std::shared_ptr<userIdolCard> userIdolCardList::FindBySerialNo(int64_t serialNo) const {
  return FindFirst(*this, [&](const userIdolCard& r) { return r.cardSerialNo == serialNo; });
}

bool userIdolCardDeck::ParseJSON(const Json& json) {
  if (!json) return false;
  cardDeckId = Int(json, "cardDeckId");
  // Passes 1, the normal deck, as the fallback, while a deck that was never parsed keeps 0.
  deckType = Int(json, "deckType", 1);
  oshiCardSerialNo = Long(json, "oshiCardSerialNo");
  memberId = Int(json, "memberId");
  if (Has(json, "userIdolCardList")) {
    // Every slot keeps its place: an empty slot is a card with serial number 0.
    userIdolCardList = std::make_shared<class userIdolCardList>();
    // An array of card, null, card gives three entries, the middle one with default fields.
    // Without the key the deck keeps the slots it had.
    for (const Json& element : Elements(Field(json, "userIdolCardList"))) {
      auto card = std::make_shared<userIdolCard>();
      if (!IsNone(element)) card->ParseJSON(element);
      userIdolCardList->push_back(card);
    }
  }
  return true;
}

void userIdolCardDeck::Copy(const userIdolCardDeck& from) {
  cardDeckId = from.cardDeckId;
  deckType = from.deckType;
  oshiCardSerialNo = from.oshiCardSerialNo;
  memberId = from.memberId;
  auto cards = std::make_shared<class userIdolCardList>();
  if (from.userIdolCardList) {
    for (const auto& card : *from.userIdolCardList) {
      auto copy = std::make_shared<userIdolCard>();
      // A null source pointer still yields a default card, so later slots do not shift.
      if (card) copy->Copy(*card);
      cards->push_back(copy);
    }
  }
  // Assigned only after the loop, so copying a deck onto itself still works. A source with a null
  // list leaves an empty list here, not null.
  userIdolCardList = cards;
}

std::shared_ptr<userIdolCardDeck> userIdolCardDeckList::FindById(int id) const {
  return FindFirst(*this, [&](const userIdolCardDeck& r) { return r.cardDeckId == id; });
}

std::shared_ptr<userIdolCardDeck> userIdolCardDeckList::FindByDeckType(int type) const {
  return FindFirst(*this, [&](const userIdolCardDeck& r) { return r.deckType == type; });
}

bool autoIdolCardDeck::ParseJSON(const Json& json) {
  if (!json) return false;
  autoSelectDeckName = Str(json, "autoSelectDeckName");
  cardDeckId = Int(json, "cardDeckId");
  cardSerialNo = Long(json, "cardSerialNo");
  cardSerialNoN = Long(json, "cardSerialNoN");
  cardSerialNoR = Long(json, "cardSerialNoR");
  cardSerialNoSR = Long(json, "cardSerialNoSR");
  cardSerialNoUR = Long(json, "cardSerialNoUR");
  cardSerialNoSEC = Long(json, "cardSerialNoSEC");
  return true;
}

std::shared_ptr<autoIdolCardDeck> autoIdolCardDeckList::FindByDeckName(
    const std::string& name) const {
  return FindFirst(*this, [&](const autoIdolCardDeck& r) { return r.autoSelectDeckName == name; });
}

bool cardLevelUpInfo::CardLevelUp::ParseJSON(const Json& json) {
  if (!json) return false;
  level = Int(json, "level");
  exp = Int(json, "exp");
  maxExp = Int(json, "maxExp");
  suicidePctgNum = Int(json, "suicidePctg");
  suicidePctg = static_cast<float>(suicidePctgNum) / 100.0f;
  boostStatus = Int(json, "boostStatus");
  return true;
}

bool cardLevelUpInfo::EvolveCardInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  cardId = Int(json, "cardId");
  level = Int(json, "level");
  exp = Int(json, "exp");
  maxExp = Int(json, "maxExp");
  suicidePctgNum = Int(json, "suicidePctg");
  suicidePctg = static_cast<float>(suicidePctgNum) / 100.0f;
  isNew = Bool(json, "isNew");
  boostStatus = Int(json, "boostStatus");
  return true;
}

bool cardLevelUpInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  isNew = Bool(json, "isNew");
  cardId = Int(json, "cardId");
  if (Json steps = Field(json, "cardLevelUpList")) {
    cardLevelUpList = std::make_shared<std::vector<std::shared_ptr<CardLevelUp>>>();
    for (const Json& element : Elements(steps)) {
      auto step = std::make_shared<CardLevelUp>();
      // One null step fails the whole report: the steps before it stay in the list and
      // evolveCardInfo is not read.
      if (!step->ParseJSON(element)) return false;
      cardLevelUpList->push_back(step);
    }
  }
  Json evolved = Field(json, "evolveCardInfo");
  // A level-up without an evolution is a normal result, so this counts as success.
  if (IsNone(evolved)) return true;
  evolveCardInfo = std::make_shared<EvolveCardInfo>();
  return evolveCardInfo->ParseJSON(evolved);
}

std::shared_ptr<cardLevelUpInfo> cardLevelUpInfoList::FindById(int id) const {
  return FindFirst(*this, [&](const cardLevelUpInfo& r) { return r.cardId == id; });
}

std::shared_ptr<cardLevelUpInfo> cardLevelUpInfoList::FindByEvolveId(int id) const {
  return FindFirst(*this, [&](const cardLevelUpInfo& r) {
    // A report with cardId 10 that evolves into 11 is found here by 11, and by FindById with 10.
    // The null test must come first, since reports without an evolution have no evolveCardInfo.
    return r.evolveCardInfo && r.evolveCardInfo->cardId == id;
  });
}

bool userHoldCard::ParseJSON(const Json& json) {
  if (!json) return false;
  cardId = Int(json, "cardId");
  return true;
}

std::shared_ptr<userHoldCard> userHoldCardList::FindById(int id) const {
  return FindFirst(*this, [&](const userHoldCard& r) { return r.cardId == id; });
}
