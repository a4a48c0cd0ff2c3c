#pragma once

#include <vector>

#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Sizes a node's elements ask for, read from every ILayoutElement on the node
// (see ILayoutElement for how they combine).
struct LayoutUtility {
  static float GetMinSize(const Node& node, Axis axis);
  static float GetPreferredSize(const Node& node, Axis axis);
  static float GetFlexibleSize(const Node& node, Axis axis);
};

// Places the active children of its node that take part in layout (those
// without LayoutElement::ignoreLayout). The layout runs every frame before
// drawing: sizes are gathered from the leaves up, then set from the root down,
// widths first, then heights.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return totals_[0][0]; }
  float preferredWidth() const override { return totals_[0][1]; }
  float flexibleWidth() const override { return totals_[0][2]; }
  float minHeight() const override { return totals_[1][0]; }
  float preferredHeight() const override { return totals_[1][1]; }
  float flexibleHeight() const override { return totals_[1][2]; }

  // Engine side: sets the children along one axis.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

 protected:
  std::vector<Node*> rectChildren() const;
  Vector2 size() const;
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child `pos` from the left (axis 0) or top (axis 1) edge of this
  // node, with `size` when given (negative: keeps the child's size).
  void SetChildAlongAxis(Node& child, int axis, float pos, float size = -1) const;
  float totalMin(int axis) const { return totals_[axis][0]; }
  float totalPreferred(int axis) const { return totals_[axis][1]; }
  float totalFlexible(int axis) const { return totals_[axis][2]; }

 private:
  float totals_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(Node& child, int axis, bool control, bool expand, float& min, float& pref,
                     float& flex) const;
};

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

// Children one below the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Children in cells of one size, row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
};

// Sizes its own node to what its elements ask for, along each axis.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

namespace detail {
// Runs the layout of the subtree below `root` (a canvas node).
void LayoutRebuild(Node& root);
}  // namespace detail

}  // namespace engine
