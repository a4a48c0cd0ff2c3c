/*
 * Builds the node tree of one deck cell in code and returns the component that drives it. The
 * template holds a name and a build function, so no node exists until it is instantiated; each run
 * then sizes the root, adds the children back to front, adds the component and points its fields
 * at those children. The card picture is not made here: the component gets an area for it and a
 * nested template of the same size.
 */
#include "collection/deck/CardDeckItemUI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"

// Placeholder art: plain rectangles with captions until the cells' pictures
// are drawn.

namespace {

using engine::Color;

// The picture is 4 units smaller than the 112 by 154 frame on each side; both are centred at y 24,
// and that difference is the visible rim. Change the sizes together.
constexpr engine::Vector2 kCellSize{112, 200};
constexpr engine::Vector2 kPictureSize{104, 146};

// Returns the rectangle and not the caption, so that hiding its node hides the caption with it.
engine::Image& Badge(engine::Node& parent, const char* name, const ui::Rect& rect, Color color,
                     const char* caption, float fontSize) {
  engine::Image& img = ui::Image(parent, name, rect, nullptr, color);
  ui::Label(img.node(), "caption", ui::Fill(), fontSize, caption);
  return img;
}

}  // namespace

engine::Template<CardDeckItemUI> CardDeckItemUITemplate() {
  return {
      "CardDeckItemUI", [](engine::Node& root) -> CardDeckItemUI& {
        ui::Rect{.size = kCellSize}.ApplyTo(root.rect());
        // The frame lies behind the picture, a rim around it.
        engine::Image& frame = ui::Image(root, "goOshiFrame", {.pos = {0, 24}, .size = {112, 154}},
                                         nullptr, Color::FromRGBA8(0xFF, 0x6E, 0xB4));
        engine::Node& cardNode = ui::Box(root, "cardNode", {.pos = {0, 24}, .size = kPictureSize});
        engine::Image& lock = Badge(root, "goLock", {.pos = {38, 80}, .size = {30, 30}},
                                    Color::FromRGBA8(0x40, 0x40, 0x48, 0xE0), "鍵", 16);
        engine::Node& levelBack =
            ui::Image(root, "levelBack", {.pos = {-28, -66}, .size = {54, 28}}, nullptr,
                      Color::FromRGBA8(0x10, 0x10, 0x18, 0xC0))
                .node();
        engine::Text& txtLevel = ui::Label(levelBack, "txtLevel", ui::Fill(), 16);
        // Same position and size as levelBack and made after it, so while active it covers the
        // level number.
        engine::Image& max = Badge(root, "goMax", {.pos = {-28, -66}, .size = {54, 28}},
                                   Color::FromRGBA8(0xE8, 0xB8, 0x30), "MAX", 16);
        engine::Image& pctgBack = ui::Image(root, "pctgBack", {.pos = {28, -66}, .size = {56, 28}},
                                            nullptr, Color::FromRGBA8(0x10, 0x10, 0x18, 0xC0));
        engine::Text& txtPctg = ui::Label(pctgBack.node(), "txtPctg", ui::Fill(), 15);
        engine::Text& txtGP = ui::Label(root, "txtGP", {.pos = {0, -90}, .size = {112, 26}}, 16);
        txtGP.SetColor(Color::FromRGBA8(0xFF, 0xC0, 0xE0));

        auto& self = root.AddComponent<CardDeckItemUI>();
        self.goOshiFrame = frame.node();
        self.cardNode = cardNode;
        // The picture template takes kPictureSize, the size of cardNode, so that the card fills
        // its box.
        self.prefabCommon_Card =
            Common_CardTemplate(Common_Card_Base::card_small, ui::Rect{.size = kPictureSize});
        self.goLock = lock.node();
        self.txtLevel = txtLevel;
        self.goMax = max.node();
        self.txtPctg = txtPctg;
        self.txtGP = txtGP;
        // Frame, lock and grand-prix rate start hidden, so a cell shows none of them until its
        // data asks for it.
        frame.node().SetActive(false);
        lock.node().SetActive(false);
        txtGP.node().SetActive(false);
        return self;
      }};
}
