/*
 * Fills one cell of the stamp grid with an id and a picture that may arrive later. The image node
 * stays inactive until a sprite is there, so only the frame behind it shows meanwhile.
 */
#include "checker/out/CheckerSyutampSelectItem.h"

#include <string>

#include "data/master/MstStamp.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

namespace OutGameChecker {

void CheckerSyutampSelectItem::SetData(std::shared_ptr<MstStamp> mstStamp) {
  // Hidden before the null test, so a null stamp or a second call never leaves an earlier picture
  // standing.
  if (imgSyutamp) imgSyutamp->node().SetActive(false);
  if (!mstStamp) return;
  // The callback may run after the grid has destroyed this item, so it holds a Ref, which is then
  // empty, instead of the bare `this`.
  engine::Ref<CheckerSyutampSelectItem> self(this);
  IconManager::GetShutampIcon(mstStamp->stampId, [self](engine::SpritePtr sprite) {
    CheckerSyutampSelectItem* item = self.get();
    // Without a sprite the image stays hidden and the cell keeps its frame and id.
    if (!item || !sprite || !item->imgSyutamp) return;
    item->imgSyutamp->SetSprite(sprite);
    item->imgSyutamp->node().SetActive(true);
  });
  // Set outside the callback, so the id shows whether or not the picture loads.
  if (txtId) txtId->text = std::to_string(mstStamp->stampId);
}

engine::Template<CheckerSyutampSelectItem> CheckerSyutampSelectItemTemplate() {
  return {"CheckerSyutampSelectItem", [](engine::Node& root) -> CheckerSyutampSelectItem& {
            root.rect().sizeDelta = {128, 160};
            auto& self = root.AddComponent<CheckerSyutampSelectItem>();
            ui::Image(root, "frame", {.pos = {0, 16}, .size = {120, 120}}, nullptr,
                      engine::Color::FromRGBA8(0x6A, 0x5A, 0x68));
            self.imgSyutamp =
                &ui::Image(root, "imgSyutamp", {.pos = {0, 16}, .size = {116, 116}}, nullptr);
            self.imgSyutamp->node().SetActive(false);
            self.txtId = &ui::Label(root, "txtId", {.pos = {0, -62}, .size = {128, 32}}, 20);
            return self;
          }};
}

}  // namespace OutGameChecker
