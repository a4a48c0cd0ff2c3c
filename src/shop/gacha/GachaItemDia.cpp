/*
 * Shows how many diamond pieces are held and opens their explanation from a button. The template
 * builds the row and keeps the number's text in txtNum; Show then writes the count and can be
 * called again whenever it changes, as it replaces the whole text.
 */
#include "shop/gacha/GachaItemDia.h"

#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void GachaItemDia::Show(int nowCnt, int) {
  // The colour travels inside the text as a tag, so a count of 7 becomes
  // "<color=#FF8D00>7</color>" and the label's own colour setting is left alone.
  if (txtNum) txtNum->text = mallowfen::Format("<color=#FF8D00>{0}</color>", nowCnt);
}

void GachaItemDia::OnGachaDiaInfo() {
  popupsound::Button();
  MenuPopup::ShowGachaDiaInfo();
}

engine::Template<GachaItemDia> GachaItemDiaTemplate() {
  return {"GachaItemDia", [](engine::Node& root) -> GachaItemDia& {
            root.rect().sizeDelta = {600, 84};
            ui::Image(root, "bg", ui::Fill(), nullptr,
                      engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0xE0));
            auto& self = root.AddComponent<GachaItemDia>();
            ui::Image(root, "imgIcon", {.pos = {-260, 0}, .size = {56, 56}},
                      BuiltinResources::LoadSprite("iconItem/icon_diamond_01"));
            popupui::Text(root, "txtLabel", {.pos = {-110, 0}, .size = {220, 44}}, 24,
                          "ダイヤのかけら");
            self.txtNum = &popupui::Text(root, "txtNum", {.pos = {40, 0}, .size = {100, 44}}, 30);
            popupui::CaptionButton(root, "btnInfo", {.pos = {210, 0}, .size = {150, 56}}, "説明")
                .onClick.AddListener([&self] { self.OnGachaDiaInfo(); });
            return self;
          }};
}
