/*
 * Shows one downloaded picture as a row that takes the picture's height. SetData comes first: it
 * keeps the address and shows the row with its picture hidden. SetImage later fits the sprite to
 * the width limit and reveals it.
 */
#include "shop/subscription/SubscriptionItem.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

void SubscriptionItem::SetData(std::string url) {
  imageUrl_ = std::move(url);
  // Hidden again for each new address, so an item used before does not show its old picture.
  if (engine::Image* i = img.get()) i->node().SetActive(false);
  node().SetActive(true);
}

void SubscriptionItem::SetImage(engine::SpritePtr texture) {
  if (!texture) return;
  engine::Image* i = img.get();
  if (!i) return;
  // Read here because the next line moves the sprite pointer away.
  const float w = texture->rect.width, h = texture->rect.height;
  i->SetSprite(std::move(texture));
  i->SetColor(engine::Color::white());
  if (w > 0 && h > 0) {
    // A 1080 x 600 picture gets scale 0.5 and becomes 540 x 300; a 300 x 200 one keeps scale 1, as
    // pictures are never enlarged. The check above keeps a zero width out of the division.
    const float scale = std::min(1.0f, kMaxWidth / w);
    if (engine::LayoutElement* e = element.get()) e->preferredHeightValue = h * scale;
    i->node().rect().sizeDelta = {w * scale, h * scale};
    node().rect().sizeDelta = {kMaxWidth, h * scale};
  }
  i->node().SetActive(true);
}

engine::Template<SubscriptionItem> SubscriptionItemTemplate() {
  return {"SubscriptionItem", [](engine::Node& root) -> SubscriptionItem& {
            ui::Rect{.size = {SubscriptionItem::kMaxWidth, 0}}.ApplyTo(root.rect());
            auto& element = root.AddComponent<engine::LayoutElement>();
            element.preferredHeightValue = 0;
            auto& self = root.AddComponent<SubscriptionItem>();
            self.element = &element;
            engine::Image& picture =
                ui::Image(root, "img", {.size = {SubscriptionItem::kMaxWidth, 0}}, nullptr);
            picture.node().SetActive(false);
            self.img = &picture;
            return self;
          }};
}
