/*
 * Builds the setCyalumeDeck request from a deck id and a list of decks, each written as an object
 * with its own id and five numbered glowstick fields.
 */
#include "api/protocol/setCyalumeDeck.h"

#include <stdexcept>

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

setCyalumeDeck::setCyalumeDeck() : Protocol("setCyalumeDeck") {}

bool setCyalumeDeck::Create(int cyalumeDeckId,
                            const std::vector<std::shared_ptr<userCyalumeDeck>>* decks) {
  return CreateWith([&](JSONObject& r) {
    if (!decks) throw std::invalid_argument("no decks");
    r.AddField("cyalumeDeckId", cyalumeDeckId);
    auto list = JSONObject::Create(JSONObject::Type::ARRAY);
    for (const auto& deck : *decks) {
      // A longer id list passes, but its entries past the fifth are not sent.
      if (!deck || deck->cyalumeIds.size() < static_cast<std::size_t>(maxCyalumeCnt))
        throw std::length_error("a deck holds five glowsticks");
      auto o = JSONObject::Create(JSONObject::Type::OBJECT);
      o->AddField("cyalumeDeckId", deck->cyalumeDeckId);
      // Field names count from one, so index 0 goes out as cyalumeId1 and index 4 as cyalumeId5.
      for (int i = 0; i < maxCyalumeCnt; ++i)
        o->AddField(Numbered("cyalumeId{0}", i + 1), deck->cyalumeIds[static_cast<std::size_t>(i)]);
      list->Add(o);
    }
    r.AddField("userCyalumeDeckList", list);
  });
}

}  // namespace mallowfen::protocol
