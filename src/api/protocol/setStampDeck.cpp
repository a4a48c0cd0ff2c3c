/*
 * Builds the setStampDeck request from a deck id and a list of decks, each written with its own id
 * and five numbered stamp fields.
 */
#include "api/protocol/setStampDeck.h"

#include <stdexcept>

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

setStampDeck::setStampDeck() : Protocol("setStampDeck") {}

bool setStampDeck::Create(int deckId, const std::vector<std::shared_ptr<userStampDeck>>* decks) {
  return CreateWith([&](JSONObject& r) {
    // Null throws, while an empty vector still sends an empty list.
    if (!decks) throw std::invalid_argument("no decks");
    r.AddField("deckId", deckId);
    auto list = JSONObject::Create(JSONObject::Type::ARRAY);
    for (const auto& deck : *decks) {
      if (!deck || deck->stampIds.size() < static_cast<std::size_t>(maxStampCnt))
        throw std::length_error("a deck holds five stamps");
      auto o = JSONObject::Create(JSONObject::Type::OBJECT);
      o->AddField("deckId", deck->deckId);
      // Index 0 becomes stampId1 and index 4 becomes stampId5; ids beyond the fifth are ignored.
      for (int i = 0; i < maxStampCnt; ++i)
        o->AddField(Numbered("stampId{0}", i + 1), deck->stampIds[static_cast<std::size_t>(i)]);
      list->Add(o);
    }
    r.AddField("userStampDeckList", list);
  });
}

}  // namespace mallowfen::protocol
