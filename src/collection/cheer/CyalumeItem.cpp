/*
 * Shows one owned glowstick as a list cell and passes taps on it to a callback given by the list's
 * builder. SetSyutampData stores the record, count and callback, sets both badges and starts the
 * icon request, whose answer reveals the picture. After that the set mark can be switched alone
 * through ActiveSetIcon, without another icon request.
 */
#include "collection/cheer/CyalumeItem.h"

#include <utility>

#include "collection/cheer/CheerArt.h"
#include "data/master/MstCyalume.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

void CyalumeItem::SetSyutampData(std::shared_ptr<MstCyalume> c, int cnt, bool isSet, bool isNew,
                                 OnSelectItem onSelect) {
  cyalume = std::move(c);
  cyalumeCnt = cnt;
  onSelectItem = std::move(onSelect);
  if (engine::Image* i = imgNew.get()) i->node().SetActive(isNew);
  SetCyalume();
  ActiveSetIcon(isSet);
  if (engine::Text* t = txtCount.get()) t->text = mallowfen::Format("x{0}", cyalumeCnt);
}

void CyalumeItem::SetCyalume() {
  // Counted up even when there is no record, so an answer for the earlier record no longer matches
  // and is ignored.
  const int loadNo = ++loadNo_;
  if (!cyalume) return;
  engine::Ref<CyalumeItem> self(this);
  IconManager::GetCyalumeIcon(cyalume->cyalumeId, [self, loadNo](engine::SpritePtr sprite) {
    CyalumeItem* item = self.get();
    // The cell may have been destroyed while the icon was loading, for instance by a rebuild of
    // the list, so the Ref is tested before the load number is read. A null sprite leaves the
    // picture as it was.
    if (!item || item->loadNo_ != loadNo || !sprite) return;
    if (engine::Image* image = item->imgCyalume.get()) {
      image->SetSprite(std::move(sprite));
      image->node().SetActive(true);
    }
  });
}

void CyalumeItem::ActiveSetIcon(bool b) {
  if (engine::Image* i = imgSet.get()) i->node().SetActive(b);
}

void CyalumeItem::OnSelect() {
  if (onSelectItem) onSelectItem(cyalume);
}

engine::Template<CyalumeItem> CyalumeItemTemplate() {
  return {"CyalumeItem", [](engine::Node& root) -> CyalumeItem& {
            ui::Rect{.size = {cheer::kCellWidth, cheer::kCellHeight}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CyalumeItem>();
            cheer::CellPlate(root);
            engine::Button& button = ui::Button(root, "btnItem", ui::Fill(), nullptr);
            // The button covers the whole cell; its own image is made transparent so that the
            // plate beneath remains visible.
            button.node().GetComponent<engine::Image>()->SetColor(engine::Color::clear());
            button.onClick.AddListener([&self] { self.OnSelect(); });
            engine::Image& icon =
                ui::Image(root, "imgCyalume", {.pos = {0, 3}, .size = {27, 80}}, nullptr);
            // The icon and the count lie over the button, so both give up raycasts to let taps
            // reach btnItem.
            icon.raycastTarget = false;
            icon.node().SetActive(false);
            self.imgCyalume = icon;
            engine::Text& count = ui::Label(
                root, "txtCount",
                {.pos = {0, 2}, .size = {120, 36}, .anchor = ui::kBottom, .pivot = ui::kBottom},
                22);
            count.SetColor(engine::Color::FromRGBA8(0x53, 0x37, 0x00));
            count.raycastTarget = false;
            self.txtCount = count;
            self.imgSet = cheer::CellSetMark(root);
            self.imgNew = cheer::CellNewMark(root);
            return self;
          }};
}
