/*
 * Shows a card's picture through a sprite renderer in the world and builds the nodes that needs.
 * The template fills in the widget's two pointers; while either is null, the method that uses it
 * does nothing.
 */
#include "ui/card/Sprite_Card.h"

#include <utility>

#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"

void Sprite_Card::OnLoadSprite(engine::SpritePtr sp) {
  if (!imgCard) return;
  // Tested before the move below, after which sp can no longer tell.
  const bool picture = sp != nullptr;
  imgCard->sprite = std::move(sp);
  imgCard->node().SetActive(picture);
}

void Sprite_Card::SerSortingOrder(int order) {
  if (sortingGroup) sortingGroup->sortingOrder = order;
}

engine::Template<Sprite_Card> Sprite_CardTemplate(Common_Card_Base::CARDSIZE size) {
  return {"Sprite_Card", [size](engine::Node& root) -> Sprite_Card& {
            auto& self = root.AddComponent<Sprite_Card>();
            self.cardSize = size;
            self.sortingGroup = &root.AddComponent<engine::SortingGroup>();
            engine::Node& picture = root.AddChild("imgCard");
            self.imgCard = &picture.AddComponent<engine::SpriteRenderer>();
            picture.SetActive(false);  // until a picture arrives
            return self;
          }};
}
