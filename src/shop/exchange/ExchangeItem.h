#pragma once

#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "shop/exchange/Exchange.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

// One event row of the exchange tab: its banner (hidden until the picture
// arrives) over the row's button, which opens the event's goods list.
class ExchangeItem : public engine::Component {
 public:
  using OnSelectExchange = std::function<void(int id)>;

  engine::RawImage* imgBanner = nullptr;
  engine::Button* btnChange = nullptr;
  Exchange::ExchangeData data;
  OnSelectExchange onSelectExchange;

  void SetData(const Exchange::ExchangeData& data, OnSelectExchange onSelectExchange);
  // A null picture changes nothing.
  void SetImage(const engine::SpritePtr& sprite);
  void OnClickSelectChange();
};

// Nodes "btnChange" (the row, with the caption "txtDispDt") and
// "imgBanner" over it; 600 x 200.
engine::Template<ExchangeItem> ExchangeItemTemplate();
