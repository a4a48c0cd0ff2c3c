/*
 * Builds the result cell and the row of five anchors that holds such cells. Both templates only
 * describe the build; the row makes empty anchors, and CardDeckResult::SetData later instantiates
 * a cell under an anchor when that slot has something to report. Besides the card picture and its
 * marks, the cell has an experience gauge that starts empty and a level-up mark that starts hidden
 * with its own pop-in animation. The component's fields are set last, once the nodes they refer to
 * exist.
 */
#include <memory>

#include "collection/deck/CardDeckItemResult.h"
#include "collection/deck/CardDeckResult.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"

// Placeholder art: plain rectangles with captions until the cells' pictures
// are drawn.

namespace {

using engine::Color;

// The frame is 106 by 148, so it shows 3 units beside the picture and 4 above and below it. A cell
// of 106 in a step of 110 leaves a gap of 4 to its neighbour.
constexpr engine::Vector2 kCellSize{106, 190};
constexpr engine::Vector2 kPictureSize{100, 140};
// Five cells fit the 560 units inside a result block.
constexpr float kCellStep = 110;

// A rectangle of `color` with a caption over it.
engine::Image& Badge(engine::Node& parent, const char* name, const ui::Rect& rect, Color color,
                     const char* caption, float fontSize) {
  engine::Image& img = ui::Image(parent, name, rect, nullptr, color);
  ui::Label(img.node(), "caption", ui::Fill(), fontSize, caption);
  return img;
}

}  // namespace

// The favourite frame and the lock are not hidden here; SetData decides both for each cell right
// after filling it.
engine::Template<CardDeckItemResult> CardDeckItemResultTemplate() {
  return {
      "CardDeckItemResult", [](engine::Node& root) -> CardDeckItemResult& {
        ui::Rect{.size = kCellSize}.ApplyTo(root.rect());
        // The frame lies behind the picture, a rim around it.
        engine::Image& frame = ui::Image(root, "goOshiFrame", {.pos = {0, 22}, .size = {106, 148}},
                                         nullptr, Color::FromRGBA8(0xFF, 0x6E, 0xB4));
        engine::Node& cardNode = ui::Box(root, "cardNode", {.pos = {0, 22}, .size = kPictureSize});
        engine::Image& lock = Badge(root, "goLock", {.pos = {36, 74}, .size = {30, 30}},
                                    Color::FromRGBA8(0x40, 0x40, 0x48, 0xE0), "鍵", 16);

        // The level plate and the MAX badge share one place and size. The badge is made later, so
        // it lies over the level while it is active.
        engine::Node& levelBack =
            ui::Image(root, "levelBack", {.pos = {-27, -64}, .size = {52, 28}}, nullptr,
                      Color::FromRGBA8(0x10, 0x10, 0x18, 0xC0))
                .node();
        engine::Text& txtLevel = ui::Label(levelBack, "txtLevel", ui::Fill(), 16);
        engine::Image& max = Badge(root, "goMax", {.pos = {-27, -64}, .size = {52, 28}},
                                   Color::FromRGBA8(0xE8, 0xB8, 0x30), "MAX", 16);
        engine::Text& txtPctg =
            ui::Label(root, "txtPctg", {.pos = {27, -64}, .size = {56, 28}}, 16);
        engine::Text& txtGP = ui::Label(root, "txtGP", {.pos = {0, -84}, .size = {100, 20}}, 16);

        // Centred on the same point as txtGP and made after it, so the bar is drawn across that
        // text when both are active.
        engine::Image& gage = ui::Image(root, "goGage", {.pos = {0, -84}, .size = {100, 12}},
                                        nullptr, Color::FromRGBA8(0x20, 0x20, 0x28));
        engine::Image& fill = ui::Image(gage.node(), "imgExp", ui::Fill(1), nullptr,
                                        Color::FromRGBA8(0x40, 0xD0, 0xF0));
        // The bar grows by its fill amount, 0 for empty to 1 for full, and not by its width, so
        // the component animates one number and the rectangle stays as laid out.
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill.SetFillAmount(0);

        // The level-up mark pops in each time it is shown.
        engine::Image& levelUp = Badge(root, "goLevelUp", {.pos = {0, 50}, .size = {100, 30}},
                                       Color::FromRGBA8(0xF0, 0x80, 0x20, 0xE8), "LEVEL UP", 16);
        auto in = std::make_shared<engine::AnimationClip>("in", 0.3f);
        // Starts at 1.4 times the size and settles at 1 after 0.3 seconds, the full length of the
        // clip; changing one time means changing the other.
        in->Scale("", {{0, {1.4f, 1.4f, 1}}, {0.3f, {1, 1, 1}, engine::Ease::OutBack}});
        levelUp.node().AddComponent<engine::Animator>().AddState("in", in);
        // Hidden after the animator is set up, so the mark stays out of sight until a level-up
        // shows it.
        levelUp.node().SetActive(false);

        auto& self = root.AddComponent<CardDeckItemResult>();
        self.goOshiFrame = frame.node();
        self.cardNode = cardNode;
        // Sized like cardNode, the box the picture goes into.
        self.prefabCommon_Card =
            Common_CardTemplate(Common_Card_Base::card_small, ui::Rect{.size = kPictureSize});
        self.goLock = lock.node();
        self.txtLevel = txtLevel;
        self.goMax = max.node();
        self.txtPctg = txtPctg;
        self.txtGP = txtGP;
        self.goGage = gage.node();
        self.imgExp = fill;
        self.goLevelUp = levelUp.node();
        return self;
      }};
}

engine::Template<CardDeckResult> CardDeckResultTemplate() {
  return {"CardDeckResult", [](engine::Node& root) -> CardDeckResult& {
            // The root is 5 * 110 = 550 units wide, within the 560 available.
            ui::Rect{.size = {5 * kCellStep, kCellSize.y}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CardDeckResult>();
            for (int i = 0; i < 5; ++i) {
              // Index 2 sits in the middle: the anchors stand at x -220, -110, 0, 110 and 220. The
              // loop count must match the size of goDeckItemUINode and the 5 in the root's width.
              self.goDeckItemUINode[static_cast<std::size_t>(i)] =
                  ui::ListItem(root, i, {.pos = {(i - 2) * kCellStep, 0}, .size = kCellSize});
            }
            return self;
          }};
}
