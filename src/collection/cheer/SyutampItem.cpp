/*
 * Shows one owned stamp as a list cell and reports taps through the callback it was given.
 * SetSyutampData stores the record and callback, sets the new badge and the set mark, and requests
 * the picture, which stays hidden until a sprite arrives. The template lays a transparent button
 * over the plate and routes its clicks to OnSelect.
 */
#include "collection/cheer/SyutampItem.h"

#include <utility>

#include "collection/cheer/CheerArt.h"
#include "data/master/MstStamp.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

void SyutampItem::SetSyutampData(std::shared_ptr<MstStamp> m, bool isSet, bool isNew,
                                 OnSelectItem onSelect) {
  mst = std::move(m);
  onSelectItem = std::move(onSelect);
  if (engine::Image* i = imgNew.get()) i->node().SetActive(isNew);
  SetSyutamp();
  ActiveSetIcon(isSet);
}

void SyutampItem::SetSyutamp() {
  // Each call outdates the ones before it, including a call without a record, so of two requests
  // in flight the later one alone can set the picture, whichever answer comes first.
  const int loadNo = ++loadNo_;
  if (!mst) return;
  engine::Ref<SyutampItem> self(this);
  IconManager::GetShutampIcon(mst->stampId, [self, loadNo](engine::SpritePtr sprite) {
    SyutampItem* item = self.get();
    // Checked in this order because the cell may be gone by the time the answer comes; its load
    // number can be read only once it is known to exist.
    if (!item || item->loadNo_ != loadNo || !sprite) return;
    if (engine::Image* image = item->imgSyutamp.get()) {
      image->SetSprite(std::move(sprite));
      image->node().SetActive(true);
    }
  });
}

void SyutampItem::ActiveSetIcon(bool b) {
  if (engine::Image* i = imgSet.get()) i->node().SetActive(b);
}

void SyutampItem::OnSelect() {
  // Passes the whole record, not just its id, and does nothing for a cell that has not been given
  // a callback yet.
  if (onSelectItem) onSelectItem(mst);
}

engine::Template<SyutampItem> SyutampItemTemplate() {
  return {"SyutampItem", [](engine::Node& root) -> SyutampItem& {
            ui::Rect{.size = {cheer::kCellWidth, cheer::kCellHeight}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<SyutampItem>();
            cheer::CellPlate(root);
            engine::Button& button = ui::Button(root, "btnItem", ui::Fill(), nullptr);
            // The image is cleared by colour and not deactivated, so the button keeps its area
            // over the cell while the plate shows through.
            button.node().GetComponent<engine::Image>()->SetColor(engine::Color::clear());
            button.onClick.AddListener([&self] { self.OnSelect(); });
            engine::Image& select =
                ui::Image(root, "imgSelect", ui::Fill(4), nullptr, engine::Color::clear());
            // Created after the button and covering nearly all of it, so it must not take raycasts
            // or it would block the taps. Its clear colour makes it invisible as built.
            select.raycastTarget = false;
            self.imgSelect = select;
            engine::Image& icon =
                ui::Image(root, "imgSyutamp", {.pos = {0, -8}, .size = {108, 108}}, nullptr);
            icon.raycastTarget = false;
            icon.node().SetActive(false);
            self.imgSyutamp = icon;
            self.imgSet = cheer::CellSetMark(root);
            self.imgNew = cheer::CellNewMark(root);
            return self;
          }};
}
