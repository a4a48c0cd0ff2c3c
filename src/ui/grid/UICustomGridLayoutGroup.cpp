/*
 * Recycles cells between two containers: _showObjectDic, keyed by item index, and the pool
 * _hideObjects. A rebuild destroys the old cells, sizes the content a frame later and makes its
 * first show pass a frame after that. From then on a scroll event works out the visible band in
 * the content's frame, pools the cells outside it and fills the missing items inside it, taking
 * pooled cells before making new ones. _isInit holds the show passes back until the content has
 * been sized. While the component is enabled, a separate routine trims the pool.
 */
#include "ui/grid/UICustomGridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ui/Layout.h"

void UICustomGridLayoutGroup::SetListItemCount(int count) {
  _listItemCount = std::max(0, count);
  CalcScrollArea();
}

void UICustomGridLayoutGroup::ReSizeScrollArea(int listItemCount) {
  _listItemCount = std::max(0, listItemCount);
  // A rebuild still waiting for its next frame is dropped, so two never interleave and the latest
  // count wins.
  if (init_.valid()) StopRoutine(init_);
  init_ = StartRoutine(InitScrollArea());
}

void UICustomGridLayoutGroup::Awake() {
  _showObjectDic.clear();
}

void UICustomGridLayoutGroup::Start() {
  // A rebuild asked for while the node was inactive never ran.
  if (!init_.valid() || (!init_.running() && !init_.done())) init_ = StartRoutine(InitScrollArea());
}

void UICustomGridLayoutGroup::OnEnable() {
  // Stopping the old routine first keeps a single cleaning loop running.
  if (cleaning_.valid()) StopRoutine(cleaning_);
  cleaning_ = StartRoutine(Cleaning());
}

void UICustomGridLayoutGroup::OnDisable() {
  if (cleaning_.valid()) StopRoutine(cleaning_);
  cleaning_ = {};
}

void UICustomGridLayoutGroup::OnDestroy() {
  if (scroll_) scroll_->onValueChanged.RemoveListener(scrollListener_);
  scroll_.reset();
}

void UICustomGridLayoutGroup::Subscribe() {
  engine::ScrollView* view = GetComponentInParent<engine::ScrollView>();
  // Each rebuild calls this again, so an unchanged view keeps its listener; a different view gets
  // a new one after the old is removed.
  if (!view || scroll_.get() == view) return;
  if (scroll_) scroll_->onValueChanged.RemoveListener(scrollListener_);
  scroll_ = view;
  // The listener holds a Ref rather than a bare pointer, so an event that arrives after the grid
  // is gone does nothing.
  engine::Ref<UICustomGridLayoutGroup> self(this);
  scrollListener_ = view->onValueChanged.AddListener([self](engine::Vector2 p) {
    if (self) self->OnMoveScrollEvent(p);
  });
}

engine::Routine UICustomGridLayoutGroup::InitScrollArea() {
  _isInit = false;
  engine::Node* parent = node().parent();
  // The pool's node is made once, as a sibling of the content, so pooled cells are not among the
  // content's children.
  if (!_recycleBoxObject && parent) {
    engine::Node& box = parent->AddChild("RecycleContent");
    box.rect().sizeDelta = {0, 0};
    box.transform() = engine::Transform{};
    _recycleBoxObject = &box;
  }
  Subscribe();
  _showObjectDic.clear();
  _hideObjects.clear();
  // Walking forward by index relies on Destroy leaving the child list unchanged during the loop.
  for (std::size_t i = 0; i < node().childCount(); ++i)
    node().GetChild(i)->Destroy();
  if (engine::Node* box = _recycleBoxObject.get()) {
    for (std::size_t i = 0; i < box->childCount(); ++i)
      box->GetChild(i)->Destroy();
  }
  co_await engine::NextFrame{};
  CalcScrollArea();
  // A scroll event in the frame before the first pass may already fill cells; that pass then skips
  // the items already shown.
  _isInit = true;
  co_await engine::NextFrame{};
  OnMoveScrollEvent({0, 0});
}

void UICustomGridLayoutGroup::CalcScrollArea() {
  // Rounds up to whole rows: 10 items at 3 per row make 4 rows. With a pitch of 110 and 10 of
  // padding at top and bottom, the height is 460.
  int rows = _listItemCount / _lineCount + (_listItemCount % _lineCount > 0 ? 1 : 0);
  // The top padding is part of the content: without it the last row would
  // end padding.top below the content's bottom and could not be scrolled to.
  node().rect().sizeDelta = {
      static_cast<float>(padding.right),
      RowPitch() * static_cast<float>(rows) + static_cast<float>(padding.top + padding.bottom)};
}

// Item 7 at 3 per row is in column 1: with cells 100 wide, spacing 10 and left padding 5, x is
// 115.
float UICustomGridLayoutGroup::ColumnX(int k) const {
  return (_cellSize.x + _cellSpacing.x) * static_cast<float>(k % _lineCount) +
         static_cast<float>(padding.left);
}

// The same item 7 is in row 2: with a pitch of 110 and top padding 10, y is -230. Rows further
// down have smaller y.
float UICustomGridLayoutGroup::RowY(int k) const {
  return -RowPitch() * static_cast<float>(k / _lineCount) - static_cast<float>(padding.top);
}

bool UICustomGridLayoutGroup::ViewRange(float& viewTop, float& viewBottom) const {
  engine::Node* view = node().parent();
  if (!view) return false;
  // The content's top edge in the viewport's frame: 0 unscrolled, above the
  // viewport's top (positive) once scrolled down.
  engine::Affine2 toView;
  // A viewport transform that cannot be inverted, such as one scaled to zero, gives no range, and
  // the callers then skip their show pass.
  if (!engine::LocalToScreen(*view).Invert(toView)) return false;
  engine::Affine2 m = toView * engine::LocalToScreen(node());
  engine::Rect own = engine::GetRect(node());
  engine::Rect vr = engine::GetRect(*view);
  float contentY = m.Apply({own.x, own.yMax()}).y - vr.yMax();
  // Scrolled down by 250 in a viewport 600 high, contentY is 250, viewTop -250 and viewBottom
  // -850.
  viewTop = -contentY;
  viewBottom = viewTop - vr.height;
  return true;
}

void UICustomGridLayoutGroup::OnMoveScrollEvent(engine::Vector2 /*scrollPos*/) {
  if (!_isInit || _listItemCount <= 0) return;
  float viewTop = 0, viewBottom = 0;
  if (!ViewRange(viewTop, viewBottom)) return;
  HideObjectsOutsideView(viewTop, viewBottom);
  ShowObjectsInsideView(viewTop, viewBottom);
}

void UICustomGridLayoutGroup::HideObjectsOutsideView(float viewTop, float viewBottom) {
  // Cells are collected first because HideListItem erases from _showObjectDic, which must not
  // happen while the loop walks it.
  std::vector<ListItemContent*> out;
  for (auto& [k, ref] : _showObjectDic) {
    ListItemContent* cell = ref.get();
    if (!cell || !cell->node().activeSelf()) continue;
    float y = cell->node().rect().anchoredPosition.y;
    // y is the cell's top edge. With viewTop -250 and pitch 110, a cell at -110 ends at -220,
    // above the view, and goes; one at -220 ends at -330 and stays.
    if (y < viewBottom || viewTop < y - RowPitch()) out.push_back(cell);
  }
  for (ListItemContent* cell : out)
    HideListItem(*cell);
}

void UICustomGridLayoutGroup::ShowObjectsInsideView(float viewTop, float viewBottom) {
  float pitch = RowPitch();
  // Guards the division below while cell size and spacing are still zero.
  if (pitch <= 0) return;
  // Pulled down past the top (viewTop above 0) the first row is row 0, not
  // the row as far down as the pull is long.
  int r = static_cast<int>(std::max(0.0f, -viewTop) / pitch);
  // With viewTop -250 and pitch 110 the first row is 2, so at 3 per row the loop starts at item 6.
  // The product is taken in 64 bits so that it cannot overflow int.
  for (long long k = static_cast<long long>(r) * _lineCount; k < _listItemCount; ++k) {
    int i = static_cast<int>(k);
    // Rows only go down as the index grows, so the first one below the view ends the search.
    if (RowY(i) < viewBottom) break;
    if (!_showObjectDic.contains(i)) RecycleListItem(i);
  }
}

ListItemContent* UICustomGridLayoutGroup::RecycleListItem(int index) {
  if (index < 0 || index >= _listItemCount) return nullptr;
  if (auto it = _showObjectDic.find(index); it != _showObjectDic.end()) {
    if (ListItemContent* shown = it->second.get()) return shown;
    _showObjectDic.erase(it);
  }
  // Dead references must go first, since the search below dereferences every entry.
  std::erase_if(_hideObjects, [](const engine::Ref<ListItemContent>& c) { return !c; });
  ListItemContent* cell = nullptr;
  auto ready = std::find_if(_hideObjects.begin(), _hideObjects.end(), [](const auto& c) {
    return c->state() == ListItemContent::eState::Ready;
  });
  // An owner may never call `done` (the completion may be ignored); such a
  // cell never becomes Ready. Once the pool is over what it keeps, the
  // oldest pooled cell is taken anyway so the pool cannot grow without end;
  // its late `done` is void by the fill generation.
  if (ready == _hideObjects.end() && static_cast<int>(_hideObjects.size()) > keepCount())
    ready = _hideObjects.begin();
  if (ready != _hideObjects.end()) {
    cell = ready->get();
    _hideObjects.erase(ready);
    cell->node().SetParent(&node());
    cell->node().SetActive(true);
  } else {
    if (!cellTemplate) return nullptr;
    engine::Node& made = cellTemplate(node());
    made.rect().pivot = {0, 1};
    cell = made.GetComponent<ListItemContent>();
    if (!cell) cell = &made.AddComponent<ListItemContent>();
    ++createdCount_;
  }
  engine::Node& n = cell->node();
  // Registered before the owner is called, so a request for the same index from inside the
  // callback finds this cell.
  _showObjectDic[index] = cell;
  n.SetName(ui::ItemName(index));
  cell->index = index;
  // Must be cleared before the owner is called: if `done` comes at once, SetState would store
  // Ready for a cell still marked hidden.
  cell->SetIsHide(false);
  cell->SetState(ListItemContent::eState::Loading);
  std::uint64_t generation = cell->BeginFill();
  n.transform() = engine::Transform{};
  engine::UiRect& r = n.rect();
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  r.anchoredPosition = {ColumnX(index), RowY(index)};
  r.sizeDelta = _cellSize;
  if (_onVisibleListContent) {
    // `done` may outlive the cell, so it holds a Ref and tests it before comparing generations.
    engine::Ref<ListItemContent> ref(cell);
    _onVisibleListContent(*cell, [ref, generation] {
      if (ref && ref->fillGeneration() == generation)
        ref->SetState(ListItemContent::eState::LoadCompleted);
    });
  } else {
    // Nobody will report completion, so the cell completes here and can turn Ready as soon as it
    // is pooled.
    cell->SetState(ListItemContent::eState::LoadCompleted);
  }
  return cell;
}

void UICustomGridLayoutGroup::HideListItem(ListItemContent& cell) {
  // A cell pooled twice would be handed out for two items at once.
  if (std::any_of(_hideObjects.begin(), _hideObjects.end(),
                  [&](const auto& c) { return c.get() == &cell; }))
    return;
  // The entry is erased only if it is this very cell, since another cell may now be shown for the
  // same index.
  if (auto it = _showObjectDic.find(cell.index);
      it != _showObjectDic.end() && it->second.get() == &cell)
    _showObjectDic.erase(it);
  _hideObjects.push_back(&cell);
  cell.node().SetActive(false);
  if (engine::Node* box = _recycleBoxObject.get()) cell.node().SetParent(box);
  cell.node().transform().localPosition = {0, 0, 0};
  cell.node().rect().anchoredPosition = {0, 0};
  cell.SetIsHide(true);
  // Called last, when the cell is already inactive and pooled; cell.index still names the item it
  // showed.
  if (_onHideListContent) _onHideListContent(cell);
}

void UICustomGridLayoutGroup::UpdateListAll() {
  std::vector<ListItemContent*> shown;
  for (auto& [k, ref] : _showObjectDic)
    if (ListItemContent* c = ref.get()) shown.push_back(c);
  for (ListItemContent* c : shown)
    HideListItem(*c);
  // Drops the entries whose cells no longer exist, which the loops above pass over.
  _showObjectDic.clear();
  if (!_isInit || _listItemCount <= 0) return;
  float viewTop = 0, viewBottom = 0;
  if (ViewRange(viewTop, viewBottom)) ShowObjectsInsideView(viewTop, viewBottom);
}

void UICustomGridLayoutGroup::DestroyListItem(ListItemContent& cell) {
  if (static_cast<int>(_hideObjects.size()) <= keepCount()) return;
  if (auto it = _showObjectDic.find(cell.index);
      it != _showObjectDic.end() && it->second.get() == &cell)
    _showObjectDic.erase(it);
  // Both containers let go of the cell before its node is destroyed, so it cannot be handed out
  // again.
  std::erase_if(_hideObjects, [&](const auto& c) { return c.get() == &cell; });
  cell.node().Destroy();
}

engine::Routine UICustomGridLayoutGroup::Cleaning() {
  for (;;) {
    co_await engine::Wait{1};
    OnCleaning(0.1f);
  }
}

void UICustomGridLayoutGroup::OnCleaning(float useCpu) {
  std::erase_if(_hideObjects, [](const engine::Ref<ListItemContent>& c) { return !c; });
  const auto keep = static_cast<std::size_t>(std::max(0, keepCount()));
  if (_hideObjects.size() <= keep) return;
  const double start = engine::Time::realtimeSinceStartup();
  // With useCpu 0.1 the budget is about 1.7 ms. It is checked after each cell, so at least one is
  // looked at per call.
  const double budget = useCpu / 60.0;
  auto it = _hideObjects.end();
  while (it != _hideObjects.begin() && _hideObjects.size() > keep) {
    --it;
    if ((*it)->state() == ListItemContent::eState::Ready) {
      (*it)->node().Destroy();
      // erase returns the position after the removed cell, and the --it above then steps to the
      // one before it. Cells not Ready are passed over, so the pool may stay above `keep`.
      it = _hideObjects.erase(it);
    }
    if (engine::Time::realtimeSinceStartup() - start >= budget) break;
  }
}
