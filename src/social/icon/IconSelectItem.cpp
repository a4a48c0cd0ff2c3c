/*
 * Fills one cell of the icon grid and reports taps on it. SetIconData hides the parts, stores the
 * record and the callback, and asks IconManager for the picture, which is delivered to OnIcon. The
 * two are tied by request_, whose value at the time of asking must still be current on arrival.
 * OnSelect only passes the icon's id on; the owner of the choice answers by calling
 * ActiveSelectFrame on the cells.
 */
#include "social/icon/IconSelectItem.h"

#include <utility>

#include "data/model/userIcon.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"

namespace {

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}

}  // namespace

// The node's visibility hides a count of 0, although the text is written in that case too.
void IconSelectItem::HaveData::SetCount(int count) {
  SetActive(node, count > 0);
  if (engine::Text* t = num.get()) t->text = mallowfen::Format("x{0}", count);
}

void IconSelectItem::SetIconData(std::shared_ptr<::userIcon> record, bool isSelected,
                                 OnSelected selectedCallback) {
  // All parts of the previous icon go first: the new picture may come late or not at all, and the
  // old one would then stand beside the new record's badge and count.
  if (engine::Image* i = icon.get()) i->node().SetActive(false);
  SetActive(badge, false);
  SetActive(selectFrame, false);
  SetActive(haveData.node, false);
  if (engine::Text* t = haveData.num.get()) t->text.clear();

  userIcon = std::move(record);
  onSelected = std::move(selectedCallback);
  selected = isSelected;
  // Raised before the null check, so emptying a cell also invalidates a picture still on its way.
  // If fill 1 asks for icon 5 and fill 2 for icon 9, the answer carrying 1 no longer equals
  // request_ and is dropped.
  const unsigned request = ++request_;
  if (!userIcon) return;

  engine::Ref<IconSelectItem> self(this);
  IconManager::GetPlayerIcon(userIcon->iconId, [self, request](engine::SpritePtr sp) {
    if (IconSelectItem* item = self.get()) item->OnIcon(request, std::move(sp));
  });
  haveData.SetCount(userIcon->iconCnt);
  SetActive(badge, userIcon->isNew);
  ActiveSelectFrame(selected);
  node().SetActive(true);
}

void IconSelectItem::OnIcon(unsigned request, engine::SpritePtr sprite) {
  // The cell was filled again meanwhile: this picture is another icon's.
  if (request != request_ || !sprite) return;
  if (engine::Image* i = icon.get()) {
    i->SetSprite(std::move(sprite));
    i->node().SetActive(true);
  }
}

// Keeps the flag in step with the frame, as OnSelect relies on it to ignore the chosen cell.
void IconSelectItem::ActiveSelectFrame(bool isActive) {
  selected = isActive;
  SetActive(selectFrame, isActive);
}

// A tap on the cell already chosen does nothing, not even a sound, so the owner does not recompute
// for it. The flag is not set here; that happens when the owner calls ActiveSelectFrame.
void IconSelectItem::OnSelect() {
  if (selected || !onSelected || !userIcon) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  onSelected(userIcon->iconId);
}

engine::Template<IconSelectItem> IconSelectItemTemplate() {
  return {"IconSelectItem", [](engine::Node& root) -> IconSelectItem& {
            root.rect().sizeDelta = {kIconSelectItemSize, kIconSelectItemSize};
            auto& self = root.AddComponent<IconSelectItem>();
            // The frame lies behind the cell and shows round its edge.
            engine::Image& frame = ui::Image(
                root, "selectFrame", {.size = {kIconSelectItemSize + 16, kIconSelectItemSize + 16}},
                BuiltinResources::LoadSprite("ui/profile/frame_select"));
            frame.node().SetActive(false);
            self.selectFrame = frame.node();
            // Picture, badge and count are children of this button, whereas the frame is its
            // sibling, created earlier.
            engine::Button& button =
                ui::Button(root, "btnIcon", {.size = {kIconSelectItemSize, kIconSelectItemSize}},
                           BuiltinResources::LoadSprite("ui/profile/cell"));
            button.onClick.AddListener([&self] { self.OnSelect(); });
            // Has no sprite yet and stays hidden until OnIcon delivers one.
            engine::Image& icon = ui::Image(button.node(), "icon", {.size = {112, 112}}, nullptr);
            icon.node().SetActive(false);
            self.icon = icon;
            engine::Image& badge =
                ui::Image(button.node(), "badge", {.pos = {-34, 46}, .size = {56, 28}},
                          BuiltinResources::LoadSprite("ui/profile/badge_new"));
            badge.node().SetActive(false);
            self.badge = badge.node();
            engine::Image& have =
                ui::Image(button.node(), "haveData", {.pos = {32, -46}, .size = {60, 30}},
                          BuiltinResources::LoadSprite("ui/profile/count"));
            have.node().SetActive(false);
            self.haveData.node = have.node();
            self.haveData.num = ui::Label(have.node(), "num", {.size = {60, 30}}, 20);
            return self;
          }};
}
