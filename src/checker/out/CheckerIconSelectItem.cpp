/*
 * Shows one icon with its id and passes a tap on to the popup. The picture is delivered through a
 * callback, so SetData hides the image first and the callback reveals it once there is a sprite.
 */
#include "checker/out/CheckerIconSelectItem.h"

#include <string>

#include "data/master/MstIcon.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

void CheckerIconSelectItem::SetData(std::shared_ptr<MstIcon> icon, OnClickIcon onClick) {
  mstIcon = std::move(icon);
  onClickIcon = std::move(onClick);
  // Hidden before the request, so that an earlier icon's picture does not stand beside the new id.
  if (icon_face) icon_face->node().SetActive(false);
  if (!mstIcon) return;
  // The grid may be rebuilt before the picture arrives, so the callback goes through a Ref instead
  // of `this`. Without a sprite the image stays hidden, while the id is still shown.
  engine::Ref<CheckerIconSelectItem> self(this);
  IconManager::GetPlayerIcon(mstIcon->iconId, [self](engine::SpritePtr sprite) {
    CheckerIconSelectItem* item = self.get();
    if (!item || !sprite || !item->icon_face) return;
    item->icon_face->SetSprite(sprite);
    item->icon_face->node().SetActive(true);
  });
  if (txtId) txtId->text = std::to_string(mstIcon->iconId);
  node().SetActive(true);
}

void CheckerIconSelectItem::OnClick() {
  popupsound::Button();
  // Hands over the icon stored by SetData; the test avoids calling an empty std::function, which
  // throws.
  if (onClickIcon) onClickIcon(mstIcon);
}

engine::Template<CheckerIconSelectItem> CheckerIconSelectItemTemplate() {
  return {"CheckerIconSelectItem", [](engine::Node& root) -> CheckerIconSelectItem& {
            root.rect().sizeDelta = {128, 160};
            auto& self = root.AddComponent<CheckerIconSelectItem>();
            // The frame is the tap target, so an icon without picture can
            // still be tapped for its name.
            engine::Button& button =
                ui::Button(root, "btnIcon", {.pos = {0, 16}, .size = {120, 120}}, nullptr);
            button.onClick.AddListener([&self] { self.OnClick(); });
            self.icon_face = &ui::Image(button.node(), "icon_face", {.size = {116, 116}}, nullptr);
            // The picture covers most of the button and must not take its taps.
            self.icon_face->raycastTarget = false;
            self.icon_face->node().SetActive(false);
            self.txtId = &ui::Label(root, "txtId", {.pos = {0, -62}, .size = {128, 32}}, 20);
            return self;
          }};
}

}  // namespace OutGameChecker
