#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/grid/ListItemContent.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

// A scrolling grid of equal cells that keeps only the rows touching the
// viewport alive. It sits on the content node of a ScrollView (the
// viewport is the content's parent); the owner says how many items there
// are and fills a cell whenever it must show item i. Cells that leave the
// view go to a pool under "RecycleContent" and are reused for other items;
// the pool's surplus is destroyed a little at a time, once a second.
//
// Cells are placed in the content's frame from its top-left corner, rows
// going down; each cell's pivot is its own top-left corner. Cells are named
// item{index}.
class UICustomGridLayoutGroup : public engine::Component {
 public:
  struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
  };
  // The owner fills `cell` for cell.index and calls `done` once its content
  // (a picture, say) is there. A `done` that comes after the cell was
  // taken for another item does nothing.
  using OnVisible = std::function<void(ListItemContent& cell, std::function<void()> done)>;
  using OnHide = std::function<void(ListItemContent& cell)>;
  // Makes one cell under `parent` and returns its node.
  using CellTemplate = std::function<engine::Node&(engine::Node& parent)>;

  CellTemplate cellTemplate;
  template <class T>
  void SetCellTemplate(engine::Template<T> tmpl) {
    cellTemplate = [tmpl = std::move(tmpl)](engine::Node& parent) -> engine::Node& {
      return engine::Instantiate(tmpl, parent).node();
    };
  }
  Padding padding;

  int listItemCount() const { return _listItemCount; }
  // Stores the count (a negative one as 0) and sizes the content; the
  // cells stay as they are.
  void SetListItemCount(int count);
  // Stores the count and rebuilds the list over the next three frames.
  void ReSizeScrollArea(int listItemCount);

  void SetOnVisibleListItem(OnVisible fn) { _onVisibleListContent = std::move(fn); }
  void SetOnHideListItem(OnHide fn) { _onHideListContent = std::move(fn); }

  int bufferLength() const { return _bufferLength; }
  void SetBufferLength(int rows) { _bufferLength = rows; }
  int lineCount() const { return _lineCount; }
  // Cells per row; at least 1.
  void SetLineCount(int count) { _lineCount = count < 1 ? 1 : count; }
  engine::Vector2 cellSize() const { return _cellSize; }
  void SetCellSize(engine::Vector2 size) { _cellSize = size; }
  engine::Vector2 cellSpacing() const { return _cellSpacing; }
  void SetCellSpacing(engine::Vector2 spacing) { _cellSpacing = spacing; }

  // The cell for item `index`: the shown one, else a Ready pooled cell,
  // else a new one; nullptr past the last item.
  ListItemContent* RecycleListItem(int index);
  // Hides every shown cell and shows the visible area again, so every
  // visible cell is filled anew.
  void UpdateListAll();
  // Destroys `cell` when the pool holds more than it keeps.
  void DestroyListItem(ListItemContent& cell);
  // Moves `cell` to the pool.
  void HideListItem(ListItemContent& cell);
  // On every scroll movement: hides the cells out of view and shows those
  // in it (the position itself is read from the nodes).
  void OnMoveScrollEvent(engine::Vector2 scrollPos);
  // Sizes the content for the items: rows of cell height plus spacing, and
  // the top and bottom padding.
  void CalcScrollArea();
  // One step of pool cleaning: destroys Ready pooled cells from the back
  // until the pool is down to bufferLength rows, for at most useCpu / 60 s
  // of real time.
  void OnCleaning(float useCpu);

  bool isInit() const { return _isInit; }
  const std::map<int, engine::Ref<ListItemContent>>& showObjectDic() const {
    return _showObjectDic;
  }
  std::size_t pooledCount() const { return _hideObjects.size(); }
  // Cells made from the template since the grid was made.
  int createdCount() const { return createdCount_; }
  // Pooled cells kept after cleaning.
  int keepCount() const { return _bufferLength * _lineCount; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine InitScrollArea();
  engine::Routine Cleaning();
  void HideObjectsOutsideView(float viewTop, float viewBottom);
  void ShowObjectsInsideView(float viewTop, float viewBottom);
  // viewTop and viewBottom of the viewport in the content's frame (y up,
  // 0 at the content's top edge); false without a viewport.
  bool ViewRange(float& viewTop, float& viewBottom) const;
  float RowPitch() const { return _cellSize.y + _cellSpacing.y; }
  float ColumnX(int k) const;
  float RowY(int k) const;
  void Subscribe();

  engine::Vector2 _cellSize{0, 0};
  engine::Vector2 _cellSpacing{0, 0};
  int _listItemCount = 0;
  int _bufferLength = 1;
  int _lineCount = 1;
  std::map<int, engine::Ref<ListItemContent>> _showObjectDic;
  std::list<engine::Ref<ListItemContent>> _hideObjects;
  engine::Ref<engine::Node> _recycleBoxObject;
  bool _isInit = false;
  OnVisible _onVisibleListContent;
  OnHide _onHideListContent;
  engine::Routine cleaning_;
  engine::Routine init_;
  engine::Ref<engine::ScrollView> scroll_;
  int scrollListener_ = 0;
  int createdCount_ = 0;
};
