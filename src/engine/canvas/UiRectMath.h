#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/UiRect.h"

namespace engine {

class Node;
class Canvas;

// The maths of UI rectangles. A UI node's local frame has its origin at its
// pivot; its rectangle spans -pivot * size .. (1 - pivot) * size. Its pivot
// sits at the anchor reference point plus the anchored position (plus the
// transform's local x and y, so moves written on the transform work too); the
// transform's scale and rotation turn the frame about the pivot. A canvas's
// own frame covers the screen. World positions of UI nodes are screen pixels,
// origin at the bottom left.
enum class Axis { Horizontal = 0, Vertical = 1 };

// The rectangle of a UiRect inside a parent rectangle of `parentSize`.
Vector2 UiRectSize(const UiRect& r, Vector2 parentSize);
Rect UiRectLocalRect(const UiRect& r, Vector2 parentSize);
// Where the pivot sits in the parent's frame, for a parent rect `parent`.
Vector2 UiRectPivotInParent(const UiRect& r, const Rect& parent);

// The node's own rectangle in its local frame (its canvas's size for a canvas;
// a 100x100 rectangle around the origin for a node outside any canvas).
Rect GetRect(const Node& node);
Vector2 GetSize(const Node& node);
// The node's local frame to screen pixels (identity outside any canvas).
Affine2 LocalToScreen(const Node& node);
// Corners in screen pixels: bottom left, top left, top right, bottom right.
std::array<Vector2, 4> GetWorldCorners(const Node& node);
// The screen-aligned bounds of the world corners.
Rect GetScreenRect(const Node& node);
// Sets the size along one axis keeping the anchors (size delta adjusted).
void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size);
// A screen point in the node's local frame; false when the frame is flat.
bool ScreenPointToLocalPointInRectangle(const Node& node, Vector2 screen, Vector2& local);
bool RectangleContainsScreenPoint(const Node& node, Vector2 screen);
// The root canvas above (or on) the node, or nullptr.
Canvas* FindRootCanvas(const Node& node);

}  // namespace engine
