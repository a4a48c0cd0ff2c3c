/*
 * Fills one slot of the deck row with a glowstick and loads its icon through IconManager, whose
 * answer comes back in a callback. SetCyalumeData stores the record and count, then
 * LoadCyalumeImage blanks the slot and requests the icon if there is a record. The load number
 * ties each answer to its request, so refilling the slot makes earlier answers void. The template
 * builds the node tree and hands the widgets to the component, leaving icon and count hidden until
 * a fill.
 */
#include "collection/cheer/CyalumeDeckItem.h"

#include <utility>

#include "collection/cheer/CheerArt.h"
#include "data/master/MstCyalume.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

void CyalumeDeckItem::SetCyalumeData(std::shared_ptr<MstCyalume> c, int cyaCnt) {
  cyalume = std::move(c);
  cyalumeCnt = cyaCnt;
  if (engine::Node* n = goCount.get()) n->SetActive(false);
  if (engine::Text* t = txtCount.get()) {
    t->text = mallowfen::Format("{0}", cyalumeCnt);
    t->node().SetActive(false);
  }
  LoadCyalumeImage();
}

void CyalumeDeckItem::LoadCyalumeImage() {
  // Taken before the empty check, so emptying a slot also outdates a request still open. If
  // request 1 is pending when the slot is cleared, loadNo_ becomes 2 and answer 1 is dropped.
  const int loadNo = ++loadNo_;
  engine::Image* icon = imgCyalume.get();
  if (icon) {
    // The old picture goes first, so a slot whose new icon is late or fails shows no glowstick
    // rather than the previous one.
    icon->SetSprite(nullptr);
    icon->node().SetActive(false);
  }
  if (engine::Image* back = imgBack.get()) back->node().SetActive(false);
  if (!cyalume) return;
  engine::Color color = icon ? icon->color() : engine::Color::white();
  // Alpha 0 holds until the sprite is set. The callback reuses just the red, green and blue and
  // sets alpha to 1, so a reload begun while alpha is still 0 ends opaque too.
  if (icon) icon->SetColor({color.r, color.g, color.b, 0});
  engine::Ref<CyalumeDeckItem> self(this);
  IconManager::GetCyalumeIcon(cyalume->cyalumeId, [self, loadNo, color](engine::SpritePtr sprite) {
    CyalumeDeckItem* item = self.get();
    // A slot refilled or paged since asked again: this answer is not its.
    if (!item || item->loadNo_ != loadNo || !sprite) return;
    engine::Image* image = item->imgCyalume.get();
    if (!image) return;
    image->SetSprite(std::move(sprite));
    image->SetColor({color.r, color.g, color.b, 1});
    image->node().SetActive(true);
  });
  // The backing depends on the slot having a record, not on the icon's arrival, so it stays up
  // even when no sprite comes.
  if (engine::Image* back = imgBack.get()) back->node().SetActive(true);
}

engine::Template<CyalumeDeckItem> CyalumeDeckItemTemplate() {
  return {"CyalumeDeckItem", [](engine::Node& root) -> CyalumeDeckItem& {
            ui::Rect{.size = {cheer::kSlotSize, cheer::kSlotSize}}.ApplyTo(root.rect());
            // The selection frame lies behind the slot, a border round it.
            cheer::SlotFrame(root);
            auto& self = root.AddComponent<CyalumeDeckItem>();
            cheer::SlotPlate(root);
            self.imgBack = cheer::SlotBacking(root, "imgBack");
            engine::Image& icon =
                ui::Image(root, "imgCyalume", {.size = {26, 78}}, nullptr, engine::Color::white());
            icon.raycastTarget = false;
            self.imgCyalume = icon;
            engine::Node& count = ui::Box(root, "goCount",
                                          {.pos = {-4, 4},
                                           .size = {56, 26},
                                           .anchor = ui::kBottomRight,
                                           .pivot = ui::kBottomRight});
            engine::Text& txt = ui::Label(count, "txtCount", ui::Fill(), 16);
            txt.raycastTarget = false;
            self.txtCount = txt;
            self.goCount = count;
            count.SetActive(false);
            txt.node().SetActive(false);
            icon.node().SetActive(false);
            return self;
          }};
}
