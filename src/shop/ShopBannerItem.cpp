/*
 * Draws a picture banner that starts as a plate with a text and takes its picture later.
 * SetBannerItemData has to run before SetImage, because SetImage reads the stored item to choose
 * whether the dark mask covers the picture. The same dispType test decides in OnBuy whether a tap
 * is passed on, so a masked banner does not react.
 */
#include "shop/ShopBannerItem.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

void ShopBannerItem::SetBannerItemData(Shop::ShopItemData data, OnBuyItem onBuy) {
  item = std::move(data);
  onBuyItem = std::move(onBuy);
  // A banner filled again loses its old mask here; SetImage decides on it anew.
  if (engine::Image* mask = imgMask.get()) mask->node().SetActive(false);
  if (engine::Text* t = txtMsg.get()) t->text = item.msg;
  if (engine::Image* b = banner.get()) b->node().SetActive(true);
}

void ShopBannerItem::SetImage(engine::SpritePtr picture) {
  if (!picture) return;
  engine::Image* b = banner.get();
  if (!b) return;
  // The size is read before the move below empties `picture`. A picture of 1200x400 gets scale
  // 600/1200 = 0.5 and a layout of 600x200; one of 300x100 keeps scale 1, as min() prevents
  // enlarging. A zero width or height leaves the layout as it was.
  const float w = picture->rect.width, h = picture->rect.height;
  b->SetSprite(std::move(picture));
  b->SetColor(engine::Color::white());
  if (auto* element = node().GetComponent<engine::LayoutElement>(); element && w > 0 && h > 0) {
    const float scale = std::min(1.0f, kMaxWidth / w);
    element->preferredWidthValue = w * scale;
    element->preferredHeightValue = h * scale;
    node().rect().sizeDelta = {w * scale, h * scale};
  }
  b->node().SetActive(true);
  if (engine::Image* mask = imgMask.get()) mask->node().SetActive(item.dispType != 1);
}

void ShopBannerItem::OnBuy() {
  if (item.dispType != 1 || !onBuyItem) return;
  // The call runs on a copy, so the function stays alive even if it replaces onBuyItem.
  OnBuyItem f = onBuyItem;
  f(item);
}

engine::Template<ShopBannerItem> ShopBannerItemTemplate() {
  return {"ShopBannerItem", [](engine::Node& root) -> ShopBannerItem& {
            ui::Rect{.size = {ShopBannerItem::kMaxWidth, 200}}.ApplyTo(root.rect());
            auto& element = root.AddComponent<engine::LayoutElement>();
            element.preferredWidthValue = ShopBannerItem::kMaxWidth;
            element.preferredHeightValue = 200;
            auto& self = root.AddComponent<ShopBannerItem>();
            // Before its picture arrives the banner is a quiet grey plate.
            engine::Button& button = ui::Button(root, "banner", ui::Fill(), nullptr);
            button.onClick.AddListener([&self] { self.OnBuy(); });
            self.banner = button.node().GetComponent<engine::Image>();
            self.banner->SetColor(engine::Color::FromRGBA8(0xD8, 0xD0, 0xDC));
            self.banner->SetPreserveAspect(true);
            self.imgMask = ui::Image(root, "imgMask", ui::Fill(), nullptr,
                                     engine::Color::FromRGBA8(0x20, 0x20, 0x28, 0x99));
            self.imgMask->raycastTarget = false;
            self.imgMask->node().SetActive(false);
            self.txtMsg = ui::Label(root, "txtMsg", {.pos = {0, -70}, .size = {560, 50}}, 26);
            return self;
          }};
}
