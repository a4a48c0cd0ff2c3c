/*
 * Fills one slot of the stamp deck row and loads its picture through IconManager. SetSyutampData
 * stores the record, and LoadSyutampImage then blanks the slot, requests the picture and shows the
 * backing if there is a record. The load number lets the callback tell whether its answer still
 * belongs to what the slot holds.
 */
#include "collection/cheer/SyutampDeckItem.h"

#include <utility>

#include "collection/cheer/CheerArt.h"
#include "data/master/MstStamp.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

void SyutampDeckItem::SetSyutampData(std::shared_ptr<MstStamp> m) {
  mst = std::move(m);
  LoadSyutampImage();
}

void SyutampDeckItem::LoadSyutampImage() {
  // Raised for an empty slot as well, so clearing a slot while request 4 is open moves the number
  // to 5 and answer 4 is thrown away.
  const int loadNo = ++loadNo_;
  engine::Image* icon = imgSyutamp.get();
  if (icon) {
    icon->SetSprite(nullptr);
    icon->node().SetActive(false);
  }
  if (engine::Image* back = imgBack.get()) back->node().SetActive(false);
  // An empty slot stops here with picture and backing both hidden, which leaves imgNoen in view.
  if (!mst) return;
  engine::Color color = icon ? icon->color() : engine::Color::white();
  // Keeps the image transparent until its sprite is in place; the callback restores the same tint
  // with alpha 1.
  if (icon) icon->SetColor({color.r, color.g, color.b, 0});
  engine::Ref<SyutampDeckItem> self(this);
  IconManager::GetShutampIcon(mst->stampId, [self, loadNo, color](engine::SpritePtr sprite) {
    SyutampDeckItem* item = self.get();
    // A slot refilled or paged since asked again: this answer is not its.
    if (!item || item->loadNo_ != loadNo || !sprite) return;
    engine::Image* image = item->imgSyutamp.get();
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->SetColor({color.r, color.g, color.b, 1});
    image->node().SetActive(true);
  });
  // Shown without waiting for the picture, so a filled slot looks different from an empty one
  // while loading.
  if (engine::Image* back = imgBack.get()) back->node().SetActive(true);
}

engine::Template<SyutampDeckItem> SyutampDeckItemTemplate() {
  return {"SyutampDeckItem", [](engine::Node& root) -> SyutampDeckItem& {
            ui::Rect{.size = {cheer::kSlotSize, cheer::kSlotSize}}.ApplyTo(root.rect());
            // The selection frame lies behind the slot, a border round it.
            cheer::SlotFrame(root);
            auto& self = root.AddComponent<SyutampDeckItem>();
            self.imgNoen = cheer::SlotPlate(root, "imgNoen");
            self.imgBack = cheer::SlotBacking(root, "imgBack");
            engine::Image& icon =
                ui::Image(root, "imgSyutamp", ui::Fill(8), nullptr, engine::Color::white());
            icon.raycastTarget = false;
            self.imgSyutamp = icon;
            icon.node().SetActive(false);
            return self;
          }};
}
