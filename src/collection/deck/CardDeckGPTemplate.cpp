/*
 * Builds the node tree of the grand-prix deck panel and connects it to a CardDeckGP component. The
 * builder stores the text fields, slot anchors and cell template in the component, which later
 * fills them through Initialize, SetData and paging. The root is left inactive, and SetData turns
 * it on.
 */
#include "collection/deck/CardDeckGP.h"
#include "collection/deck/CardDeckItemUI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

// Placeholder art: plain rectangles with captions until the panel's
// pictures are drawn.

namespace {

using engine::Color;

const Color kPanel = Color::FromRGBA8(0x2A, 0x30, 0x4A);
const Color kPlate = Color::FromRGBA8(0x18, 0x1C, 0x30);
const Color kButton = Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const Color kGold = Color::FromRGBA8(0xFF, 0xD8, 0x40);
// Distance between slot centres; with cells 112 wide it leaves a gap of 4.
constexpr float kSlotStep = 116;

}  // namespace

engine::Template<CardDeckGP> CardDeckGPTemplate(bool isNormal) {
  return {
      isNormal ? "deckGPNormal" : "deckGPSec", [isNormal](engine::Node& root) -> CardDeckGP& {
        ui::Rect{.size = {620, 520}}.ApplyTo(root.rect());
        ui::Image(root, "bg", ui::Fill(), nullptr, kPanel);
        // The component is added before the children so that the button listeners and the stored
        // references below have an object to refer to.
        auto& self = root.AddComponent<CardDeckGP>();
        self.isNormal = isNormal;
        self.txtComment = ui::Label(root, "txtComment",
                                    {.pos = {0, -28}, .size = {600, 40}, .anchor = ui::kTop}, 22);
        self.txtComment->SetColor(kGold);
        engine::Node& num =
            ui::Box(root, "deckNum", {.pos = {0, -82}, .size = {300, 52}, .anchor = ui::kTop});
        // Both paging listeners hold a plain reference to the component, so they must not run
        // after it is gone; the buttons sit under the same root.
        ui::CaptionButton(num, "btnPrev", {.pos = {-120, 0}, .size = {64, 50}}, "◀", kButton,
                          {.fontSize = 24})
            .onClick.AddListener([&self] { self.OnChangeDeck(false); });
        // The two numbers flank the fixed slash, and DeckNum shows and hides them, while the slash
        // stays on screen even when there is no number.
        self.deckNum.txtNow = ui::Label(num, "txtNow", {.pos = {-30, 0}, .size = {60, 50}}, 30);
        ui::Label(num, "slash", {.pos = {0, 0}, .size = {20, 50}}, 30, "/");
        self.deckNum.txtMax = ui::Label(num, "txtMax", {.pos = {30, 0}, .size = {60, 50}}, 30);
        ui::CaptionButton(num, "btnNext", {.pos = {120, 0}, .size = {64, 50}}, "▶", kButton,
                          {.fontSize = 24})
            .onClick.AddListener([&self] { self.OnChangeDeck(true); });
        engine::Node& slots = ui::Box(root, "slots", {.pos = {0, 10}, .size = {600, 210}});
        // The count has to equal the size of goDeckItemUINode, as the index is not checked.
        for (int i = 0; i < 5; ++i) {
          self.goDeckItemUINode[static_cast<std::size_t>(i)] =
              ui::ListItem(slots, i, {.pos = {(i - 2) * kSlotStep, 0}, .size = {112, 200}});
        }
        engine::Node& plate =
            ui::Image(root, "oshiPlate",
                      {.pos = {-100, 40}, .size = {360, 44}, .anchor = ui::kBottom}, nullptr,
                      kPlate)
                .node();
        ui::Label(plate, "caption", {.pos = {-130, 0}, .size = {90, 44}}, 18, "推しメン");
        self.txtOshiMemberName =
            ui::PlainLabel(plate, "txtOshiMemberName", {.pos = {40, 0}, .size = {260, 44}}, 24);
        engine::Node& total =
            ui::Image(root, "total", {.pos = {190, 40}, .size = {200, 44}, .anchor = ui::kBottom},
                      nullptr, kPlate)
                .node();
        ui::Label(total, "caption", {.pos = {-60, 0}, .size = {70, 44}}, 18, "GP合計");
        self.txtTotalGP = ui::Label(total, "txtTotalGP", {.pos = {40, 0}, .size = {110, 44}}, 26);
        // Rebuild makes no cells while this template has no build function, so it must be set
        // before the panel is shown.
        self.prefabCardDeckItemUI = CardDeckItemUITemplate();
        root.SetActive(false);
        return self;
      }};
}
