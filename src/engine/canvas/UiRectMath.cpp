/*
 * Turns anchors, pivot and size delta into rectangles and into the transforms that take a node's
 * local frame to screen pixels. CanvasFrame gives the starting frame, ChildFrame derives a child's
 * frame from its parent's, and FrameOf chains them from the root canvas down to a node. The
 * queries on a node compute FrameOf afresh, so they reflect the current rectangles and transforms
 * but cost a walk up the tree.
 */
#include "engine/canvas/UiRectMath.h"

#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiFrame.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {

// With anchors 0 and 1 on x, a parent 200 wide and a size delta of -20, the width is 1 * 200 - 20
// = 180.
Vector2 UiRectSize(const UiRect& r, Vector2 parentSize) {
  return Vector2::Scale(r.anchorMax - r.anchorMin, parentSize) + r.sizeDelta;
}

Rect UiRectLocalRect(const UiRect& r, Vector2 parentSize) {
  Vector2 size = UiRectSize(r, parentSize);
  Vector2 min = -Vector2::Scale(r.pivot, size);
  return {min.x, min.y, size.x, size.y};
}

Vector2 UiRectPivotInParent(const UiRect& r, const Rect& parent) {
  Vector2 amin = parent.min() + Vector2::Scale(r.anchorMin, parent.size());
  Vector2 amax = parent.min() + Vector2::Scale(r.anchorMax, parent.size());
  return amin + Vector2::Scale(amax - amin, r.pivot) + r.anchoredPosition;
}

namespace detail {

UiFrame ChildFrame(const UiFrame& parent, const Node& node) {
  const UiRect& r = node.rect();
  const Transform& t = node.transform();
  Vector2 size = UiRectSize(r, parent.rect.size());
  Vector2 at = UiRectPivotInParent(r, parent.rect) + t.localPosition.xy();
  // The scaled x and y axes after rotation; dropping z flattens a tilt, so 60 degrees about y
  // halves the width in the parent's frame.
  Vector3 ex = t.localRotation * Vector3{t.localScale.x, 0, 0};
  Vector3 ey = t.localRotation * Vector3{0, t.localScale.y, 0};
  Affine2 local{ex.x, ey.x, ex.y, ey.y, at.x, at.y};
  UiFrame f;
  f.toScreen = parent.toScreen * local;
  Vector2 min = -Vector2::Scale(r.pivot, size);
  f.rect = {min.x, min.y, size.x, size.y};
  return f;
}

// The origin is the screen's centre: 1920x1080 pixels at scale 2 give the rectangle -480, -270,
// 960, 540 in canvas units.
UiFrame CanvasFrame(const Canvas& canvas) {
  float s = canvas.scaleFactor();
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  UiFrame f;
  f.toScreen = Affine2::Translate({w / 2, h / 2}) * Affine2::Scale({s, s});
  Vector2 size{w / s, h / s};
  f.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
  return f;
}

bool FrameOf(const Node& node, UiFrame& out) {
  std::vector<const Node*> chain;
  const Node* root = nullptr;
  for (const Node* n = &node; n; n = n->parent()) {
    chain.push_back(n);
    // Overwritten on the way up, so the topmost enabled canvas wins.
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) root = n;
  }
  if (!root) {
    out = {};
    out.rect = {-50, -50, 100, 100};
    return false;
  }
  while (chain.back() != root)
    chain.pop_back();
  out = CanvasFrame(*root->GetComponent<Canvas>());
  // From the root's child down to the node; the root already has its frame.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
    out = ChildFrame(out, **it);
  return true;
}

}  // namespace detail

Rect GetRect(const Node& node) {
  detail::UiFrame f;
  detail::FrameOf(node, f);
  return f.rect;
}

Vector2 GetSize(const Node& node) {
  return GetRect(node).size();
}

Affine2 LocalToScreen(const Node& node) {
  detail::UiFrame f;
  detail::FrameOf(node, f);
  return f.toScreen;
}

std::array<Vector2, 4> GetWorldCorners(const Node& node) {
  detail::UiFrame f;
  detail::FrameOf(node, f);
  return f.Corners();
}

Rect GetScreenRect(const Node& node) {
  detail::UiFrame f;
  detail::FrameOf(node, f);
  return f.ScreenBounds();
}

// Solves UiRectSize for the size delta: a width of 150 with anchors 0 and 0.5 in a parent 200 wide
// gives 150 - 100 = 50. Without a parent the delta is the size itself.
void SetSizeWithCurrentAnchors(Node& node, Axis axis, float size) {
  Vector2 parentSize{0, 0};
  if (node.parent()) parentSize = GetSize(*node.parent());
  UiRect& r = node.rect();
  if (axis == Axis::Horizontal) {
    r.sizeDelta.x = size - (r.anchorMax.x - r.anchorMin.x) * parentSize.x;
  } else {
    r.sizeDelta.y = size - (r.anchorMax.y - r.anchorMin.y) * parentSize.y;
  }
}

bool ScreenPointToLocalPointInRectangle(const Node& node, Vector2 screen, Vector2& local) {
  Affine2 inv;
  if (!LocalToScreen(node).Invert(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool RectangleContainsScreenPoint(const Node& node, Vector2 screen) {
  detail::UiFrame f;
  detail::FrameOf(node, f);
  return f.Contains(screen);
}

Canvas* FindRootCanvas(const Node& node) {
  Canvas* root = nullptr;
  for (const Node* n = &node; n; n = n->parent()) {
    if (auto* c = n->GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  return root;
}

}  // namespace engine
