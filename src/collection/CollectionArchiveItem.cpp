/*
 * Builds the graduated members' tile and forwards its tap to a delegate. The template makes the
 * node tree once and wires the button to OnClick; SetData later hands over the card count and the
 * delegate. Until then a tap only plays the button sound, since OnClick tests the delegate before
 * calling it.
 */
#include "collection/CollectionArchiveItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

void CollectionArchiveItem::SetData(int count, OnClickDelegate click) {
  isArchive = true;
  // The tile stands for no single member, so code that reads mstIdol through the base class must
  // expect null here.
  mstIdol = nullptr;
  userCnt = count;
  onClick = std::move(click);
}

void CollectionArchiveItem::OnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onClick) onClick();
}

engine::Template<CollectionArchiveItem> CollectionArchiveItemTemplate() {
  return {"CollectionArchiveItem", [](engine::Node& root) -> CollectionArchiveItem& {
            ui::Rect{.size = {600, 120}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CollectionArchiveItem>();
            // The tab's column sizes its children by their preferred height.
            root.AddComponent<engine::LayoutElement>().preferredHeightValue = 120;
            engine::SpritePtr plate = BuiltinResources::LoadSprite("ui/collection/archive");
            engine::Button& button = ui::Button(root, "btnArchive", ui::Fill(), plate);
            // Without the sprite the button would have no art, so a flat colour stands in.
            if (!plate)
              button.node().GetComponent<engine::Image>()->SetColor(
                  engine::Color::FromRGBA8(0x8A, 0x7A, 0x9A));
            button.onClick.AddListener([&self] { self.OnClick(); });
            ui::Label(button.node(), "txtArchive", ui::Fill(8), 34, "卒業メンバー").raycastTarget =
                false;
            return self;
          }};
}
