/*
 * Builds the small pieces shared by the exchange's rows and confirmations. The marks are returned
 * hidden, for the caller to switch on, and they let taps through, so the button they lie on keeps
 * working.
 */
#include "shop/exchange/ExchangeWidgets.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace exchangeui {

void ShowUnit(engine::Image* unit, const engine::SpritePtr& spUnit) {
  if (!unit) return;
  unit->SetSprite(spUnit);
  // Set both ways, so a later call with a sprite brings a hidden icon back.
  unit->node().SetActive(spUnit != nullptr);
}

engine::Node& NewMark(engine::Node& row, bool right) {
  // Anchor and pivot are the same corner, so pos is the inset from it: 4 units in from the side
  // and 4 down from the top.
  const ui::Rect rect =
      right ? ui::Rect{.pos = {-4, -4},
                       .size = {64, 28},
                       .anchor = ui::kTopRight,
                       .pivot = ui::kTopRight}
            : ui::Rect{
                  .pos = {4, -4}, .size = {64, 28}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft};
  engine::Image& mark =
      ui::Image(row, "goNew", rect, nullptr, engine::Color::FromRGBA8(0xE0, 0x20, 0x30));
  mark.raycastTarget = false;
  ui::Label(mark.node(), "txt", ui::Fill(), 18, "NEW");
  mark.node().SetActive(false);
  return mark.node();
}

engine::Node& ExchangedMark(engine::Node& row) {
  engine::Image& cover =
      ui::Image(row, "goExchanged", ui::Fill(), nullptr, engine::Color(0, 0, 0, 0.55f));
  cover.raycastTarget = false;
  ui::Label(cover.node(), "txt", {.size = {170, 44}}, 26, "交換済み");
  cover.node().SetActive(false);
  return cover.node();
}

// The first line is at y and each next one 56 lower: y = 100 gives 100, 44 and -12. The four
// arrays are read with the same index, so a caption, its node names and its field must keep the
// same place in each.
PriceLines BuildPriceLines(engine::Node& parent, float y) {
  PriceLines lines;
  const char* captions[] = {"必要数", "所持数", "交換後"};
  const char* captionNames[] = {"lblCost", "lblCoinBefore", "lblCoinAfter"};
  const char* names[] = {"txtCost", "txtCoinBefore", "txtCoinAfter"};
  engine::Text** fields[] = {&lines.txtCost, &lines.txtCoinBefore, &lines.txtCoinAfter};
  for (int i = 0; i < 3; ++i) {
    const float rowY = y - 56.0f * static_cast<float>(i);
    engine::Text& caption = popupui::Text(
        parent, captionNames[i], {.pos = {-150, rowY}, .size = {160, 44}}, 24, captions[i]);
    caption.alignment = engine::TextAnchor::MiddleLeft;
    lines.imgUnit.push_back(&ui::Image(parent, "imgUnit" + std::to_string(i),
                                       {.pos = {-10, rowY}, .size = {40, 40}}, nullptr));
    engine::Text& value =
        popupui::Text(parent, names[i], {.pos = {110, rowY}, .size = {200, 44}}, 28);
    value.alignment = engine::TextAnchor::MiddleRight;
    *fields[i] = &value;
  }
  return lines;
}

}  // namespace exchangeui
