#pragma once

#include <array>
#include <memory>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// The five chat stamps offered during a match.
class userStampDeck : public mallowfen::IJsonBasedObject {
 public:
  static constexpr int maxStampCnt = 5;
  static constexpr const char* stampIdKey = "stampId{0}";

  int deckId = 0;
  std::array<int, maxStampCnt> stampIds{};  // 0 = empty slot

  bool ParseJSON(const recordjson::Json& json) override;
  // Takes over the argument's id and stamps; the arrays stay separate.
  void Copy(const userStampDeck& to);
};

extern template class mallowfen::JSonBasedList<userStampDeck>;
class userStampDeckList : public mallowfen::JSonBasedList<userStampDeck> {
 public:
  userStampDeckList() : JSonBasedList("userStampDeckList") {}
  std::shared_ptr<userStampDeck> FindById(int deckId) const;
};

// The five glowstick colours waved during a match.
class userCyalumeDeck : public mallowfen::IJsonBasedObject {
 public:
  static constexpr int maxCyalumeCnt = 5;

  int cyalumeDeckId = 0;
  std::array<int, maxCyalumeCnt> cyalumeIds{};

  bool ParseJSON(const recordjson::Json& json) override;
  void Copy(const userCyalumeDeck& to);
};

extern template class mallowfen::JSonBasedList<userCyalumeDeck>;
class userCyalumeDeckList : public mallowfen::JSonBasedList<userCyalumeDeck> {
 public:
  userCyalumeDeckList() : JSonBasedList("userCyalumeDeckList") {}
  std::shared_ptr<userCyalumeDeck> FindById(int cyalumeDeckId) const;
};
