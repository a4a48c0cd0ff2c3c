#pragma once

#include "engine/scene/Template.h"
#include "ui/card/Common_Card_Base.h"

namespace engine {
class SpriteRenderer;
class SortingGroup;
}  // namespace engine

// The card picture drawn by a sprite renderer in the world (the evolution
// popup, the gacha prize card), optionally inside a sorting group.
class Sprite_Card : public Common_Card_Base {
 public:
  engine::SpriteRenderer* imgCard = nullptr;
  engine::SortingGroup* sortingGroup = nullptr;

  void OnLoadSprite(engine::SpritePtr sp) override;
  // The sorting group's order, when the widget has a group.
  void SerSortingOrder(int order);
};

// The widget's template: the renderer "imgCard" under the root, which
// carries the sorting group.
engine::Template<Sprite_Card> Sprite_CardTemplate(Common_Card_Base::CARDSIZE size);
