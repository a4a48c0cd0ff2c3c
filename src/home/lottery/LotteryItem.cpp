/*
 * Shows one ticket as a numbered plate whose colour and mark tell a win; the template sets the
 * colours that SetData chooses between.
 */
#include "home/lottery/LotteryItem.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void LotteryItem::SetData(int no, bool isHit) {
  // 1234 becomes 00001234.
  if (txtLotteryNo) txtLotteryNo->text = mallowfen::Format("{0:D8}", no);
  // Colour and mark are written in both cases, so calling this again with a miss takes an earlier
  // win back.
  if (imgBG) imgBG->SetColor(isHit ? hitColor : defaultColor);
  if (goHit) goHit->SetActive(isHit);
}

engine::Template<LotteryItem> LotteryItemTemplate() {
  return {"LotteryItem", [](engine::Node& root) -> LotteryItem& {
            auto& self = root.AddComponent<LotteryItem>();
            root.rect().sizeDelta = {250, 70};
            // Set before the image is built, which takes its first colour from here.
            self.defaultColor = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
            self.hitColor = engine::Color::FromRGBA8(0xFF, 0xD8, 0x40);
            self.imgBG = ui::Image(root, "imgBG", ui::Fill(), nullptr, self.defaultColor);
            self.txtLotteryNo =
                popupui::Text(root, "txtLotteryNo", {.pos = {10, 0}, .size = {200, 56}}, 30);
            auto& hit = ui::Label(root, "goHit", {.pos = {-100, 0}, .size = {56, 56}}, 26, "当");
            hit.SetColor(engine::Color::FromRGBA8(0xE0, 0x20, 0x40));
            self.goHit = hit.node();
            // Hidden until SetData reports a win.
            self.goHit->SetActive(false);
            return self;
          }};
}
