#pragma once

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "shop/exchange/ExchangeSelect.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A goods row of the goods list: the reward's picture and quantity, its
// price in the event's currency, the NEW and exchanged marks. An owned
// reward ignores taps.
class ExchangeSelectItem : public engine::Component {
 public:
  using OnExchange = std::function<void(int goodsId)>;

  engine::Image* imgIcon = nullptr;
  engine::Text* txtCoin = nullptr;
  engine::Node* goAmount = nullptr;
  engine::Text* txtAmount = nullptr;
  engine::Node* goNew = nullptr;
  engine::Node* goExchanged = nullptr;
  std::vector<engine::Image*> imgUnit;
  ExchangeSelect::ExchangeData exchangeData;
  OnExchange onExchange;

  void SetData(const ExchangeSelect::ExchangeData& data, const engine::SpritePtr& spUnit,
               OnExchange onExchange);
  void OnClickChange();
};

// Nodes "btnChange" (the row) with "imgIcon", "goAmount" ("txtAmount"),
// "imgUnit0", "txtCoin", "goNew", "goExchanged".
engine::Template<ExchangeSelectItem> ExchangeSelectItemTemplate();
