#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "collection/deck/CardDeckItemResult.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class cardLevelUpInfo;
class cardLevelUpInfoList;

namespace engine {
class Node;
}  // namespace engine

// The deck block of the match result: one result cell per card of the deck
// that was played (userData::cardDeckId) that the match result reports, the
// gauges run on request, and a cell redrawn as its evolved card.
class CardDeckResult : public engine::Component {
 public:
  using OnFinishDelegate = std::function<void()>;

  engine::Template<CardDeckItemResult> prefabCardDeckItemResult = CardDeckItemResultTemplate();
  std::vector<engine::Ref<CardDeckItemResult>> deckCards;
  std::array<engine::Ref<engine::Node>, 5> goDeckItemUINode;  // slot anchors in slot order
  std::shared_ptr<cardLevelUpInfoList> cardLevelUpInfos;
  OnFinishDelegate onFinish;
  int finishCnt = 0;
  bool isFinish = false;

  // Lays out the cells (none for no records, or a deck that is not there).
  void SetData(std::shared_ptr<cardLevelUpInfoList> cardLevelUpInfos);
  // Starts every cell's gauge; onFinish runs once when all have finished, at
  // once when none runs (also without SetData).
  void ExpUp(OnFinishDelegate onFinish);
  // Redraws the cell of that record (same cardId) as the evolved card.
  void Evolution(const cardLevelUpInfo& info);

 private:
  void OnFinishCell();
};

// "CardDeckResult" (placeholder art): five anchors "item0".."item4" in a
// row; each cell is made under its anchor by SetData.
engine::Template<CardDeckResult> CardDeckResultTemplate();
