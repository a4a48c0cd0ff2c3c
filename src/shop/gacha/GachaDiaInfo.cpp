/*
 * Builds a popup of fixed texts and one picture, whose single action is a close button that plays
 * the button sound and then closes it.
 */
#include "shop/gacha/GachaDiaInfo.h"

#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void GachaDiaInfo::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<GachaDiaInfo> GachaDiaInfoTemplate() {
  return {
      "GachaDiaInfo", [](engine::Node& root) -> GachaDiaInfo& {
        popupui::Panel(root, {560, 600});
        // Added before the close button is wired, because the button's listener keeps a reference
        // to this component. That holds as the button is a child of the same root.
        auto& self = root.AddComponent<GachaDiaInfo>();
        popupui::Text(root, "txtTitle", {.pos = {0, 250}, .size = {520, 50}}, 30, "ダイヤのかけら");
        ui::Image(root, "imgIcon", {.pos = {0, 150}, .size = {100, 100}},
                  BuiltinResources::LoadSprite("iconItem/icon_diamond_01"));
        popupui::Text(root, "txtInfo", {.pos = {0, -20}, .size = {500, 220}}, 24,
                      "コインでガチャを回すと\nダイヤのかけらが手に入ります。\n\n"
                      "かけらが50個になると、\n対象の10連ガチャでSECが確定！");
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -230}, .size = {220, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
