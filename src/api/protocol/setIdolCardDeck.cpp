/*
 * Builds the setIdolCardDeck request from a deck id and, when there are decks, a list of objects
 * with five card serial numbers each.
 */
#include "api/protocol/setIdolCardDeck.h"

#include <stdexcept>

namespace mallowfen::protocol {

setIdolCardDeck::setIdolCardDeck() : Protocol("setIdolCardDeck") {}

bool setIdolCardDeck::Create(int setCardDeckId,
                             const std::shared_ptr<userIdolCardDeckList>& decks) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("setCardDeckId", setCardDeckId);
    // Without decks the request carries setCardDeckId alone and no list field, whereas a short
    // deck throws.
    if (!decks || decks->empty()) return;
    // The order matters: the card at index 0 fills cardSerialNoN and the one at index 4 fills
    // cardSerialNoSEC.
    static constexpr const char* kSlots[] = {"cardSerialNoN", "cardSerialNoR", "cardSerialNoSR",
                                             "cardSerialNoUR", "cardSerialNoSEC"};
    auto list = JSONObject::Create(JSONObject::Type::ARRAY);
    for (const auto& deck : *decks) {
      if (!deck || !deck->userIdolCardList || deck->userIdolCardList->size() < 5)
        throw std::length_error("a deck holds five cards");
      auto o = JSONObject::Create(JSONObject::Type::OBJECT);
      o->AddField("cardDeckId", deck->cardDeckId);
      o->AddField("cardSerialNo", deck->oshiCardSerialNo);
      for (int i = 0; i < 5; ++i) {
        const auto& card = (*deck->userIdolCardList)[static_cast<std::size_t>(i)];
        // An empty slot is sent as 0, so none of the five fields is left out.
        o->AddField(kSlots[i], card ? card->cardSerialNo : int64_t{0});
      }
      list->Add(o);
    }
    r.AddField("userIdolCardDeckList", list);
  });
}

}  // namespace mallowfen::protocol
