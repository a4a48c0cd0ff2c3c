/*
 * Sizes and places UI children in rows, columns and grids. LayoutRebuild runs Calc and then Set
 * for widths, and repeats both for heights, so that heights may depend on finished widths. Calc
 * has each group store its minimum, preferred and flexible totals, which the parent's group reads
 * through LayoutUtility. Row and column groups read their own totals again when they divide the
 * space, so their Set step relies on the Calc step for the same axis. Grids work out their cells
 * afresh from the child count and their current size.
 */
#include "engine/canvas/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// `which` picks the minimum (0), preferred (1) or flexible (2) size; the fallback is returned when
// no enabled element has an opinion.
float Read(const Node& node, Axis axis, int which, float fallback) {
  float best = fallback;
  int bestPriority = INT_MIN;
  for (std::size_t i = 0; i < node.componentCount(); ++i) {
    Component* c = node.GetComponentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c);
    if (!e) continue;
    if (auto* le = dynamic_cast<LayoutElement*>(c); le && le->ignoreLayout) continue;
    float v;
    bool h = axis == Axis::Horizontal;
    if (which == 0) {
      v = h ? e->minWidth() : e->minHeight();
    } else if (which == 1) {
      v = h ? e->preferredWidth() : e->preferredHeight();
    } else {
      v = h ? e->flexibleWidth() : e->flexibleHeight();
    }
    // Skipped before priorities are compared, so an element without an opinion does not hide a
    // lower one. If priority 1 answers -1 and priority 0 answers 80, the result is 80; if priority
    // 1 answers 50, the result is 50.
    if (v < 0) continue;
    int p = e->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

bool IgnoresLayout(const Node& n) {
  for (LayoutElement* le : n.GetComponents<LayoutElement>()) {
    if (le->isActiveAndEnabled() && le->ignoreLayout) return true;
  }
  return false;
}

Vector2 SizeIn(const Node& n, Vector2 parentSize) {
  return UiRectSize(n.rect(), parentSize);
}

// Sizes of nodes during a pass, from the parent's size.
Vector2 ParentSizeOf(const Node& n) {
  // A node without a parent is measured against a parent of zero size.
  return n.parent() ? GetSize(*n.parent()) : Vector2{0, 0};
}

}  // namespace

float LayoutUtility::GetMinSize(const Node& node, Axis axis) {
  return Read(node, axis, 0, 0);
}
float LayoutUtility::GetPreferredSize(const Node& node, Axis axis) {
  // The two values may come from different elements, so the preferred size is raised to the
  // minimum: minimum 50 with preferred 30 gives 50.
  return std::max(Read(node, axis, 0, 0), Read(node, axis, 1, 0));
}
float LayoutUtility::GetFlexibleSize(const Node& node, Axis axis) {
  return Read(node, axis, 2, 0);
}

// Calculation and placement both use this list, so the totals cover the same children that get
// positions. Children being destroyed are left out and leave no gap.
std::vector<Node*> LayoutGroup::rectChildren() const {
  std::vector<Node*> out;
  for (std::size_t i = 0; i < node().childCount(); ++i) {
    Node* c = node().GetChild(i);
    if (c->activeInHierarchy() && !c->destroying() && !IgnoresLayout(*c)) out.push_back(c);
  }
  return out;
}

// Computed from the current rects on each call, so a size that the parent has just set in this
// pass is seen at once.
Vector2 LayoutGroup::size() const {
  return SizeIn(node(), ParentSizeOf(node()));
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totals_[axis][0] = min;
  totals_[axis][1] = preferred;
  totals_[axis][2] = flexible;
}

// The alignment counts along rows of three, and the result is the share of free space placed
// before the content. Value 5 gives 1 on the horizontal axis (right) and 0.5 on the vertical
// (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// `required` excludes padding. With width 300, padding 10 on both sides, 100 required and centre
// alignment, the surplus is 180 and the start is 10 + 90 = 100. A negative surplus is shared the
// same way, so centred content that is too large overflows both sides equally.
float LayoutGroup::GetStartOffset(int axis, float required) const {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float available = axis == 0 ? size().x : size().y;
  float surplus = available - (required + pad);
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float sz) const {
  UiRect& r = child.rect();
  // Measured before the anchors change, because a stretched child's size depends on its anchors.
  Vector2 childSize = SizeIn(child, size());
  if (sz < 0) sz = axis == 0 ? childSize.x : childSize.y;
  if (axis == 0) {
    // With both anchors on one edge, sizeDelta is the size itself. The position refers to the
    // pivot: pos 10, size 100 and pivot 0.5 give 60.
    r.anchorMin.x = r.anchorMax.x = 0;
    r.sizeDelta.x = sz;
    r.anchoredPosition.x = pos + sz * r.pivot.x;
  } else {
    r.anchorMin.y = r.anchorMax.y = 1;
    r.sizeDelta.y = sz;
    // UI y grows upwards while `pos` grows downwards from the top, hence the minus sign and the
    // inverted pivot: pos 10, size 100 and pivot 1 give -10.
    r.anchoredPosition.y = -(pos + sz * (1 - r.pivot.y));
  }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(Node& child, int axis, bool control,
                                                    bool expand, float& min, float& pref,
                                                    float& flex) const {
  Axis ax = axis == 0 ? Axis::Horizontal : Axis::Vertical;
  // A child whose size is not controlled reports its current size as both minimum and preferred,
  // so it can be neither squeezed nor stretched.
  if (!control) {
    Vector2 s = SizeIn(child, size());
    min = axis == 0 ? s.x : s.y;
    pref = min;
    flex = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, ax);
    pref = LayoutUtility::GetPreferredSize(child, ax);
    flex = LayoutUtility::GetFlexibleSize(child, ax);
  }
  // Expansion guarantees a weight of at least 1, while a child asking for 3 keeps 3. For an
  // uncontrolled child only its slot grows.
  if (expand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float tMin = pad, tPref = pad, tFlex = 0;
  // True on the axis across the stacking direction: x for a vertical group, y for a horizontal
  // one. There the largest child decides; along the stack the sizes add up.
  bool other = isVertical ^ (axis == 1);
  auto kids = rectChildren();
  for (Node* c : kids) {
    float mn, pf, fx;
    GetChildSizes(*c, axis, control, expand, mn, pf, fx);
    if (other) {
      tMin = std::max(mn + pad, tMin);
      tPref = std::max(pf + pad, tPref);
      tFlex = std::max(fx, tFlex);
    } else {
      tMin += mn + spacing;
      tPref += pf + spacing;
      tFlex += fx;
    }
  }
  // The loop added one gap too many. With padding 20 in total, children of 50 and 30 and spacing
  // 5, the sum is 110 and the result 105. An empty group has no gap to take back.
  if (!other && !kids.empty()) {
    tMin -= spacing;
    tPref -= spacing;
  }
  // Keeps preferred at or above minimum, so the interpolation in SetChildrenAlongAxis divides by a
  // positive range.
  tPref = std::max(tMin, tPref);
  SetLayoutInputForAxis(tMin, tPref, tFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float sz = axis == 0 ? size().x : size().y;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = GetAlignmentOnAxis(axis);
  bool other = isVertical ^ (axis == 1);
  float inner = sz - (axis == 0 ? padding.horizontal() : padding.vertical());
  auto kids = rectChildren();
  if (other) {
    for (Node* c : kids) {
      float mn, pf, fx;
      GetChildSizes(*c, axis, control, expand, mn, pf, fx);
      // Across the stack a child fills the inner space if it is flexible and otherwise stops at
      // its preferred size. With size 200, inner 180, minimum 20 and preferred 60, it gets 180 or
      // 60. The inner max keeps the clamp's bounds in order.
      float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? sz : pf));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        Vector2 cs = SizeIn(*c, size());
        float own = axis == 0 ? cs.x : cs.y;
        // The child keeps its own size and is aligned inside the slot computed for it.
        SetChildAlongAxis(*c, axis, start + (required - own) * align);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMul = 0;
  float surplus = sz - totalPreferred(axis);
  if (surplus > 0) {
    if (totalFlexible(axis) == 0) {
      // With no flexible child, the children move as one block according to the alignment. The
      // totals include padding and GetStartOffset adds it itself, so it is taken off here.
      pos = GetStartOffset(
          axis, totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    } else {
      // Space per unit of flexible weight: a surplus of 60 over weights 1 and 2 gives 20 and 40.
      flexMul = surplus / totalFlexible(axis);
    }
  }
  float lerp = 0;
  if (totalMin(axis) != totalPreferred(axis)) {
    // Between the two totals, children grow evenly from minimum to preferred. With totals 100 and
    // 200 and a size of 150, the factor is 0.5, so a child of 20 to 60 gets 40. Below the minimum
    // total the factor stays 0 and the children overflow.
    lerp = std::clamp((sz - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.0f, 1.0f);
  }
  for (Node* c : kids) {
    float mn, pf, fx;
    GetChildSizes(*c, axis, control, expand, mn, pf, fx);
    float childSize = mn + (pf - mn) * lerp + fx * flexMul;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      Vector2 cs = SizeIn(*c, size());
      float own = axis == 0 ? cs.x : cs.y;
      SetChildAlongAxis(*c, axis, pos + (childSize - own) * align);
    }
    // Advances by the slot, not by the child's own size, so an uncontrolled child does not shift
    // its neighbours.
    pos += childSize + spacing;
  }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  int n = static_cast<int>(rectChildren().size());
  int minCols = 0, prefCols = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minCols = prefCols = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    // Division rounded up: 7 children in 3 rows need 3 columns.
    minCols = prefCols = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
  } else {
    minCols = 1;
    // Prefers a roughly square grid: 10 children ask for 4 columns.
    prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  float pad = padding.horizontal();
  // Each column brings a gap and the last one is taken back: 3 columns of 100 with spacing 10 and
  // no padding need 320. The flexible value of -1 means no opinion.
  SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                        pad + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = static_cast<int>(rectChildren().size());
  int rows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    rows = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
  } else {
    // Relies on the horizontal Set pass having already fixed the width. One gap is added because
    // columns have one gap fewer than cells, and the small constant absorbs rounding: width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns.
    float width = size().x;
    int cols = std::max(
        1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    rows = (n + cols - 1) / cols;
  }
  float v = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
  SetLayoutInputForAxis(v, v, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  auto kids = rectChildren();
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  Vector2 sz = size();
  int cx = 1, cy = 1;
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cx = k;
    cy = (n + cx - 1) / cx;
  } else if (constraint == Constraint::FixedRowCount) {
    cy = k;
    cx = (n + cy - 1) / cy;
  } else {
    cx = cellSize.x + spacing.x <= 0
             ? INT_MAX
             : std::max(1, static_cast<int>(
                               std::floor((sz.x - padding.horizontal() + spacing.x + 0.001f) /
                                          (cellSize.x + spacing.x))));
    cy = cellSize.y + spacing.y <= 0
             ? INT_MAX
             : std::max(
                   1, static_cast<int>(std::floor((sz.y - padding.vertical() + spacing.y + 0.001f) /
                                                  (cellSize.y + spacing.y))));
  }
  // The corner value splits into right (remainder 1) and lower (quotient 1), so 3 is the lower
  // right.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, ax, ay;
  // `perMain` is how many cells fit before wrapping; `ax` and `ay` are the columns and rows really
  // occupied. With room for 5 columns and 3 children, `ax` is 3 and `ay` is 1, so alignment works
  // on the used block and not on empty cells.
  if (startAxis == StartAxis::Horizontal) {
    perMain = cx;
    ax = std::clamp(cx, 1, n);
    ay = std::clamp(cy, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = cy;
    ay = std::clamp(cy, 1, n);
    ax = std::clamp(cx, 1, (n + perMain - 1) / perMain);
  }
  Vector2 required{ax * cellSize.x + (ax - 1) * spacing.x, ay * cellSize.y + (ay - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    // With 3 cells per line, index 4 lands in column 1, row 1; a vertical start axis swaps the
    // roles of quotient and remainder.
    if (startAxis == StartAxis::Horizontal) {
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the occupied block: with 3 columns, column 0 becomes column 2.
    if (cornerX == 1) px = ax - 1 - px;
    if (cornerY == 1) py = ay - 1 - py;
    if (axis == 0) {
      SetChildAlongAxis(*kids[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    } else {
      SetChildAlongAxis(*kids[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
  }
}

namespace detail {
namespace {

void Calc(Node& n, int axis) {
  if (!n.activeInHierarchy()) return;
  // Children go first because a group's totals are built from the values its children report in
  // the same pass.
  for (std::size_t i = 0; i < n.childCount(); ++i)
    Calc(*n.GetChild(i), axis);
  for (std::size_t i = 0; i < n.componentCount(); ++i) {
    Component* c = n.GetComponentAt(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
      if (axis == 0) {
        e->CalculateLayoutInputHorizontal();
      } else {
        e->CalculateLayoutInputVertical();
      }
    }
  }
}

// Order matters within a node: fitters settle its size, its groups then divide that size, and only
// then are the children visited with the sizes they were given. The root's own fitters are
// skipped, so the root keeps its size.
void Set(Node& n, int axis, bool isRoot) {
  if (!n.activeInHierarchy()) return;
  if (!isRoot) {
    for (ContentSizeFitter* f : n.GetComponents<ContentSizeFitter>()) {
      if (!f->isActiveAndEnabled()) continue;
      auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
      if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
      Axis ax = axis == 0 ? Axis::Horizontal : Axis::Vertical;
      float s = mode == ContentSizeFitter::FitMode::MinSize
                    ? LayoutUtility::GetMinSize(n, ax)
                    : LayoutUtility::GetPreferredSize(n, ax);
      SetSizeWithCurrentAnchors(n, ax, s);
    }
  }
  for (std::size_t i = 0; i < n.componentCount(); ++i) {
    auto* g = dynamic_cast<LayoutGroup*>(n.GetComponentAt(i));
    if (!g || !g->isActiveAndEnabled()) continue;
    if (axis == 0) {
      g->SetLayoutHorizontal();
    } else {
      g->SetLayoutVertical();
    }
  }
  for (std::size_t i = 0; i < n.childCount(); ++i)
    Set(*n.GetChild(i), axis, false);
}

// Disabled groups and fitters also count here; the passes then run but ignore them.
bool HasLayout(const Node& n) {
  if (!n.activeInHierarchy()) return false;
  for (std::size_t i = 0; i < n.componentCount(); ++i) {
    Component* c = n.GetComponentAt(i);
    if (dynamic_cast<LayoutGroup*>(c) || dynamic_cast<ContentSizeFitter*>(c)) return true;
  }
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    if (HasLayout(*n.GetChild(i))) return true;
  }
  return false;
}

}  // namespace

void LayoutRebuild(Node& root) {
  // Without a group or fitter in the active subtree the passes are skipped entirely, so no
  // element's CalculateLayoutInput methods are called.
  if (!HasLayout(root)) return;
  Calc(root, 0);
  Set(root, 0, true);
  Calc(root, 1);
  Set(root, 1, true);
}

}  // namespace detail
}  // namespace engine
