/*
 * Builds the node trees of the deck-editing screen: a panel for one deck kind, and a parent that
 * holds a panel of each kind under two tabs. Each template pairs a node name with a builder that
 * lays out rectangles, adds the component and stores in it the nodes it will update later. Taps go
 * from the buttons to the component through listeners that capture it by reference. The auto
 * button is the exception: the panel creates it, but the parent connects it, because the handler
 * belongs to the parent.
 */
#include "collection/deck/CardDeckItemUI.h"
#include "collection/deck/CardDeckUI.h"
#include "collection/deck/DeckUI.h"
#include "collection/deck/SelectAutoCardDeck.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

// Placeholder art: plain rectangles with captions until the panels'
// pictures are drawn.

namespace {

using engine::Color;

const Color kPanel = Color::FromRGBA8(0x3A, 0x2A, 0x4A);
const Color kPlate = Color::FromRGBA8(0x22, 0x18, 0x30);
const Color kButton = Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const Color kOver = Color::FromRGBA8(0xFF, 0xD8, 0x40);
constexpr float kSlotStep = 116;

// The caption is a child that fills the plate, so it moves and hides together with the returned
// image. The crown below relies on this: one SetActive on the plate's node covers both.
engine::Image& Badge(engine::Node& parent, const char* name, const ui::Rect& rect, Color color,
                     const char* caption, float fontSize) {
  engine::Image& img = ui::Image(parent, name, rect, nullptr, color);
  ui::Label(img.node(), "caption", ui::Fill(), fontSize, caption);
  return img;
}

}  // namespace

engine::Template<DeckUI> DeckUITemplate(bool isNormal) {
  // isNormal is captured by value because the builder runs after this function has returned.
  return {
      isNormal ? "deckNormal" : "deckSec", [isNormal](engine::Node& root) -> DeckUI& {
        ui::Rect{.size = {620, 560}}.ApplyTo(root.rect());
        ui::Image(root, "bg", ui::Fill(), nullptr, kPanel);
        auto& self = root.AddComponent<DeckUI>();
        self.isNormal = isNormal;

        // The slot frames: N, R, SR, UR, SEC (a secondary deck's are all SEC).
        engine::Node& slots = ui::Box(root, "slots", {.pos = {0, 60}, .size = {600, 230}});
        static const char* const kSlotNames[] = {"N", "R", "SR", "UR", "SEC"};
        for (int i = 0; i < 5; ++i) {
          // Slots are centred on the third one: i = 0 gives x = -232, i = 2 gives 0 and i = 4
          // gives 232. Each is 112 wide at a step of 116, which leaves a gap of 4.
          engine::Node& slot =
              ui::ListItem(slots, i, {.pos = {(i - 2) * kSlotStep, 0}, .size = {112, 230}});
          Badge(slot, "frame", {.pos = {0, 103}, .size = {112, 24}}, kPlate,
                isNormal ? kSlotNames[i] : "SEC", 16);
          self.goDeckItemUINode[static_cast<std::size_t>(i)] =
              ui::Box(slot, "cell", {.pos = {0, -12}, .size = {112, 200}});
        }

        engine::Node& deckNum =
            ui::Box(root, "deckNum", {.pos = {0, -32}, .size = {300, 56}, .anchor = ui::kTop});
        // false steps to the previous deck and true, on the other arrow, to the next.
        ui::CaptionButton(deckNum, "btnPrev", {.pos = {-120, 0}, .size = {64, 52}}, "◀", kButton,
                          {.fontSize = 24})
            .onClick.AddListener([&self] { self.OnChangeDeck(false); });
        self.deckNum.txtNow = ui::Label(deckNum, "txtNow", {.pos = {-30, 0}, .size = {60, 52}}, 30);
        ui::Label(deckNum, "slash", {.pos = {0, 0}, .size = {20, 52}}, 30, "/");
        self.deckNum.txtMax = ui::Label(deckNum, "txtMax", {.pos = {30, 0}, .size = {60, 52}}, 30);
        ui::CaptionButton(deckNum, "btnNext", {.pos = {120, 0}, .size = {64, 52}}, "▶", kButton,
                          {.fontSize = 24})
            .onClick.AddListener([&self] { self.OnChangeDeck(true); });

        engine::Node& plate =
            ui::Image(root, "oshiPlate", {.pos = {0, -100}, .size = {400, 44}}, nullptr, kPlate)
                .node();
        ui::Label(plate, "caption", {.pos = {-150, 0}, .size = {90, 44}}, 18, "推しメン");
        self.txtOshiMemberName =
            ui::PlainLabel(plate, "txtOshiMemberName", {.pos = {40, 0}, .size = {280, 44}}, 24);

        engine::Node& total =
            ui::Image(root, "total", {.pos = {-70, -204}, .size = {420, 84}}, nullptr, kPlate)
                .node();
        ui::Label(total, "caption", {.pos = {-140, 0}, .size = {130, 60}}, 20, "特攻合計");
        self.totalPctg.txt = ui::Label(total, "txt", {.pos = {50, 0}, .size = {220, 70}}, 44);
        self.totalPctg.percent =
            ui::Label(total, "percent", {.pos = {182, -6}, .size = {40, 50}}, 30, "％");
        self.totalPctg.normal = Color::white();
        self.totalPctg.over = kOver;
        engine::Image& crown =
            Badge(total, "crown", {.pos = {0, 58}, .size = {120, 32}}, kOver, "王冠", 20);
        // The crown starts hidden and is handed to totalPctg along with the two text colours.
        crown.node().SetActive(false);
        self.totalPctg.crown = crown.node();

        // No listener is added here. CardDeckUITemplate looks this node up by the name
        // "btnAutoDeck", so the name has to stay the same in both places.
        self.btnAutoDeck =
            ui::CaptionButton(root, "btnAutoDeck", {.pos = {220, -204}, .size = {150, 84}},
                              "おまかせ", kButton, {.fontSize = 24})
                .node();
        // Only the templates are stored; no cell or popup is built along with the panel.
        self.prefabCardDeckItemUI = CardDeckItemUITemplate();
        self.prefabSelectAutoCardDeck = SelectAutoCardDeckTemplate();
        // A new panel is inactive, so the parent can hold both kinds in the same place without
        // showing either one yet.
        root.SetActive(false);
        return self;
      }};
}

engine::Template<CardDeckUI> CardDeckUITemplate() {
  return {"CardDeckUI", [](engine::Node& root) -> CardDeckUI& {
            ui::Rect{.size = {620, 640}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CardDeckUI>();
            ui::CaptionButton(root, "btnNormal",
                              {.pos = {-80, -30}, .size = {150, 56}, .anchor = ui::kTop},
                              "通常デッキ", kButton, {.fontSize = 22})
                .onClick.AddListener([&self] { self.OnChangeDeckType(true); });
            ui::CaptionButton(root, "btnSec",
                              {.pos = {80, -30}, .size = {150, 56}, .anchor = ui::kTop},
                              "SECデッキ", kButton, {.fontSize = 22})
                .onClick.AddListener([&self] { self.OnChangeDeckType(false); });
            for (bool normal : {true, false}) {
              DeckUI& panel = engine::Instantiate(DeckUITemplate(normal), root);
              // Replaces the rect the panel gave itself, moving it 36 down to clear the tabs. In
              // the 640 high parent the tabs reach down to y = 262 and the panel's top edge is at
              // 244.
              ui::Rect{.pos = {0, -36}, .size = {620, 560}}.ApplyTo(panel.node().rect());
              // normal is captured by value, since the loop variable is gone by the time of a tap.
              panel.node()
                  .Find("btnAutoDeck")
                  ->GetComponent<engine::Button>()
                  ->onClick.AddListener([&self, normal] { self.OnAutoSetDeck(normal); });
              (normal ? self.deckNormal : self.deckSec) = panel;
            }
            return self;
          }};
}
