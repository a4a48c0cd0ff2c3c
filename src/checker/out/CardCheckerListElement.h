#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class Common_Card;
class MstIdolCard;

namespace OutGameChecker {

// One entry of the card checker's list: the card's picture (a tap opens the
// card info) and its season and card id.
class CardCheckerListElement : public engine::Component {
 public:
  using OnCardInfo = std::function<void(std::shared_ptr<MstIdolCard> mstCard)>;

  // Where the card picture goes (the game's `node`).
  engine::Ref<engine::Node> node_;
  engine::Template<Common_Card> prefabCommon_Card;
  engine::Ref<Common_Card> common_Card;
  engine::Text* txtData = nullptr;
  std::shared_ptr<MstIdolCard> mstCard;

  void SetCardData(std::shared_ptr<MstIdolCard> card, OnCardInfo onCardInfo);
};

// "CardCheckerListElement": "node" (the picture's place) and "txtData".
engine::Template<CardCheckerListElement> CardCheckerListElementTemplate();

}  // namespace OutGameChecker
