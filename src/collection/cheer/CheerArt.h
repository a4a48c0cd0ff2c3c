#pragma once

#include <string>

#include "ui/Rect.h"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

// The built-in pictures the two cheering-item editors share (slot plate,
// backing and selection frame, the cell's plate and marks, the arrows). A
// picture not built in is drawn as a plain plate of its colour.
namespace cheer {

inline constexpr float kSlotSize = 88;
inline constexpr float kCellWidth = 130;
inline constexpr float kCellHeight = 150;

// The slot's own plate (what an empty slot shows), its raycast target.
engine::Image& SlotPlate(engine::Node& slot, std::string name = "plate");
// The backing behind an item in a slot; hidden until the slot holds one.
engine::Image& SlotBacking(engine::Node& slot, std::string name);
// The selection frame "imgFrame", hidden, a plate a little larger than the
// slot made first so that it lies behind it; the editor's template shows it
// on the selected slot.
engine::Image& SlotFrame(engine::Node& slot);
// A list cell's plate, "imgSet" (in the deck shown) and "imgNew" marks.
engine::Image& CellPlate(engine::Node& cell);
engine::Image& CellSetMark(engine::Node& cell);
engine::Image& CellNewMark(engine::Node& cell);
// The editor's page arrows (left when `left`).
engine::Button& ArrowButton(engine::Node& parent, std::string name, const ui::Rect& rect,
                            bool left);

}  // namespace cheer
