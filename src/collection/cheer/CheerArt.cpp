/*
 * Builds the pictures of the cheering-item editors' slots, cells and arrows, with a coloured plate
 * wherever a sprite is not built in. Picture makes that choice for all but the arrows, which make
 * it themselves. Backing, frame and marks start hidden and let taps through; the editor shows them
 * as needed.
 */
#include "collection/cheer/CheerArt.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

namespace cheer {
namespace {

// White leaves a sprite's own colours as they are; the plain colour is used only when LoadSprite
// gives none.
engine::Image& Picture(engine::Node& parent, std::string name, const ui::Rect& rect,
                       const char* path, engine::Color plain) {
  engine::SpritePtr sprite = BuiltinResources::LoadSprite(path);
  engine::Image& image =
      ui::Image(parent, std::move(name), rect, sprite, sprite ? engine::Color::white() : plain);
  return image;
}

}  // namespace

engine::Image& SlotPlate(engine::Node& slot, std::string name) {
  return Picture(slot, std::move(name), ui::Fill(), "ui/cheer/slot_empty",
                 engine::Color::FromRGBA8(0xE4, 0xD8, 0xE8));
}

engine::Image& SlotBacking(engine::Node& slot, std::string name) {
  engine::Image& back = Picture(slot, std::move(name), ui::Fill(2), "ui/cheer/slot_back",
                                engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
  back.raycastTarget = false;
  back.node().SetActive(false);
  return back;
}

// The negative margin makes the frame reach past the slot, so its rim stays visible around the
// plate drawn over it.
engine::Image& SlotFrame(engine::Node& slot) {
  engine::Image& frame = Picture(slot, "imgFrame", ui::Fill(-6), "ui/cheer/slot_frame",
                                 engine::Color::FromRGBA8(0xF2, 0x5C, 0x8A, 0x90));
  frame.raycastTarget = false;
  frame.node().SetActive(false);
  return frame;
}

engine::Image& CellPlate(engine::Node& cell) {
  return Picture(cell, "plate", ui::Fill(), "ui/cheer/cell",
                 engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
}

// Set mark and new mark sit in opposite corners so that both can show: in a cell 130 wide this one
// covers 4 to 60 and the new mark 70 to 126.
engine::Image& CellSetMark(engine::Node& cell) {
  engine::Image& mark =
      Picture(cell, "imgSet",
              {.pos = {4, -4}, .size = {56, 28}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
              "ui/cheer/mark_set", engine::Color::FromRGBA8(0x4A, 0xA8, 0x6A));
  mark.raycastTarget = false;
  // Only the plain plate needs the word; a sprite is shown without a label.
  if (!mark.sprite()) ui::Label(mark.node(), "txt", ui::Fill(), 16, "SET").raycastTarget = false;
  mark.node().SetActive(false);
  return mark;
}

engine::Image& CellNewMark(engine::Node& cell) {
  engine::Image& mark =
      Picture(cell, "imgNew",
              {.pos = {-4, -4}, .size = {56, 28}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
              "ui/cheer/mark_new", engine::Color::FromRGBA8(0xE8, 0x30, 0x50));
  mark.raycastTarget = false;
  if (!mark.sprite()) ui::Label(mark.node(), "txt", ui::Fill(), 16, "NEW").raycastTarget = false;
  mark.node().SetActive(false);
  return mark;
}

engine::Button& ArrowButton(engine::Node& parent, std::string name, const ui::Rect& rect,
                            bool left) {
  engine::SpritePtr sprite =
      BuiltinResources::LoadSprite(left ? "ui/cheer/arrow_left" : "ui/cheer/arrow_right");
  engine::Button& button = ui::Button(parent, std::move(name), rect, sprite);
  if (!sprite)
    button.node().GetComponent<engine::Image>()->SetColor(
        engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A));
  // The arrow sign is drawn over a sprite too. It takes no raycasts, so taps on it reach the
  // button.
  ui::Label(button.node(), "txt", ui::Fill(), 30, left ? "◀" : "▶").raycastTarget = false;
  return button;
}

}  // namespace cheer
