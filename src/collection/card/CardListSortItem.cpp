/*
 * A caption on a coloured button that reports its own index when tapped. SetItemData has to run
 * before a tap can have an effect, as onSelect is empty until then.
 */
#include "collection/card/CardListSortItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void CardListSortItem::SetItemData(const std::string& condition, engine::Color color, int i,
                                   OnSelect select) {
  onSelect = std::move(select);
  index = i;
  if (engine::Text* t = txtCondition.get()) t->text = condition;
  if (engine::Image* bg = imgBg.get()) bg->SetColor(color);
}

void CardListSortItem::OnSort() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onSelect) {
    // The handler may close the popup this item belongs to or replace onSelect; the local copy
    // keeps the function object alive until the call returns.
    OnSelect f = onSelect;
    f(index);
  }
}

engine::Template<CardListSortItem> CardListSortItemTemplate() {
  return {"CardListSortItem", [](engine::Node& root) -> CardListSortItem& {
            ui::Rect{.size = {400, 80}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CardListSortItem>();
            engine::Button& bg = ui::Button(root, "imgBg", ui::Fill(), nullptr);
            bg.onClick.AddListener([&self] { self.OnSort(); });
            // The tint goes to the button's own image, so SetItemData colours the whole button.
            self.imgBg = bg.node().GetComponent<engine::Image>();
            self.txtCondition = popupui::Text(bg.node(), "txtCondition", ui::Fill(), 28);
            return self;
          }};
}
