/*
 * Builds and fills one icon cell. SetIconData requests the picture and sets the new mark at once,
 * without waiting for the picture to arrive.
 */
#include "shop/gacha/IconGetItem.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

void IconGetItem::SetIconData(int iconId, bool isNew) {
  // The picture may arrive after the item is gone, so the callback holds a Ref and checks it. A
  // null sprite leaves the image node hidden, which avoids showing an empty image. The mark is
  // unaffected by either case.
  engine::Ref<IconGetItem> self(this);
  IconManager::GetPlayerIcon(iconId, [self](engine::SpritePtr sprite) {
    IconGetItem* item = self.get();
    if (!item || !sprite || !item->imgIcon) return;
    item->imgIcon->SetSprite(sprite);
    item->imgIcon->node().SetActive(true);
  });
  if (goNew) goNew->SetActive(isNew);
}

engine::Template<IconGetItem> IconGetItemTemplate() {
  return {"IconGetItem", [](engine::Node& root) -> IconGetItem& {
            root.rect().sizeDelta = {104, 104};
            auto& self = root.AddComponent<IconGetItem>();
            self.imgIcon = &ui::Image(root, "imgIcon", ui::Fill(), nullptr);
            self.imgIcon->node().SetActive(false);
            engine::Image& mark = ui::Image(root, "goNew", {.pos = {-26, 40}, .size = {56, 26}},
                                            nullptr, engine::Color::FromRGBA8(0xE8, 0x30, 0x50));
            ui::Label(mark.node(), "Text", ui::Fill(), 18, "NEW");
            self.goNew = &mark.node();
            mark.node().SetActive(false);
            return self;
          }};
}
