/*
 * Fills one icon entry with a name from the master data and a picture that arrives through a
 * callback. The template builds both nodes and SetData fills them, so the name can be on show
 * before the picture.
 */
#include "shop/gacha/GachaInformationIconItem.h"

#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "services/icons/IconManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void GachaInformationIconItem::SetData(int iconId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIconList) return;
  std::shared_ptr<MstIcon> icon = master->mstIconList->FindById(iconId);
  // An id without a master record leaves the entry as it was, and no picture is requested.
  if (!icon) return;
  // The Ref lets the callback notice that the component is gone by the time the sprite arrives.
  engine::Ref<GachaInformationIconItem> self(this);
  IconManager::GetPlayerIcon(iconId, [self](engine::SpritePtr sprite) {
    GachaInformationIconItem* item = self.get();
    if (!item || !sprite || !item->imgIcon) return;
    item->imgIcon->SetSprite(sprite);
    item->imgIcon->node().SetActive(true);
  });
  if (txtIconName) txtIconName->text = CutServerText(icon->iconName);
}

engine::Template<GachaInformationIconItem> GachaInformationIconItemTemplate() {
  return {
      "GachaInformationIconItem", [](engine::Node& root) -> GachaInformationIconItem& {
        root.rect().sizeDelta = {170, 200};
        auto& self = root.AddComponent<GachaInformationIconItem>();
        self.imgIcon = &ui::Image(root, "imgIcon", {.pos = {0, 24}, .size = {140, 140}}, nullptr);
        self.imgIcon->node().SetActive(false);
        self.txtIconName =
            &popupui::Text(root, "txtIconName", {.pos = {0, -76}, .size = {170, 44}}, 20);
        return self;
      }};
}
