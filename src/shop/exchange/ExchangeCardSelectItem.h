#pragma once

#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "shop/exchange/ExchangeSelect.h"

class Common_Card;
namespace engine {
class Image;
class Text;
}  // namespace engine

// A card cell of a card event's goods list: the card's picture, its price
// in coins ("#,0"), the NEW and exchanged marks. A held card ignores taps.
class ExchangeCardSelectItem : public engine::Component {
 public:
  using OnExchange = std::function<void(int goodsId)>;

  Common_Card* commonCardS = nullptr;
  engine::Text* txtCoin = nullptr;
  engine::Node* goNew = nullptr;
  engine::Node* goExchanged = nullptr;
  std::vector<engine::Image*> imgUnit;
  ExchangeSelect::ExchangeData exchangeData;
  OnExchange onExchange;

  void SetData(const ExchangeSelect::ExchangeData& data, const engine::SpritePtr& spUnit,
               OnExchange onExchange);
  void OnClickChange();
};

// Nodes "btnChange" with "commonCardS", "imgUnit0", "txtCoin", "goNew",
// "goExchanged"; 150 x 198, the card grid's cell.
engine::Template<ExchangeCardSelectItem> ExchangeCardSelectItemTemplate();
