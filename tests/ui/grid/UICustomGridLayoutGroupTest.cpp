// The recycling grid on a real scroll view: content size, the three-frame
// rebuild, which cells are live while scrolling, the pool and its cleaning.
#include "ui/grid/UICustomGridLayoutGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "ui/Layout.h"
#include "ui/grid/ListItemContent.h"

namespace {

using State = ListItemContent::eState;

engine::Template<ListItemContent> Cell() {
  return {"cell", [](engine::Node& root) -> ListItemContent& {
            root.AddComponent<engine::Image>();
            return root.AddComponent<ListItemContent>();
          }};
}

// A 400x300 viewport with 100x100 cells, 4 to a row: three rows fill it.
class GridTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::Node& view = ui::Box(canvas, "List", {.size = {400, 300}});
    view.AddComponent<engine::Mask>();
    scroll = &view.AddComponent<engine::ScrollView>();
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = engine::ScrollView::MovementType::Unrestricted;
    content = &ui::Box(view, "Content",
                       {.size = {0, 0},
                        .anchor = ui::kTopLeft,
                        .pivot = ui::kTopLeft,
                        .anchorMax = ui::kTopRight});
    scroll->content = content;
    grid = &content->AddComponent<UICustomGridLayoutGroup>();
    grid->SetCellTemplate(Cell());
    grid->SetCellSize({100, 100});
    grid->SetLineCount(4);
    grid->SetOnVisibleListItem([this](ListItemContent& cell, std::function<void()> done) {
      ++fills[cell.index];
      cells.emplace(cell.index, &cell);
      if (autoDone) {
        done();
      } else {
        pending[cell.index] = std::move(done);
      }
    });
  }
  // Scrolls the content so that the view's top is `y` units below the
  // content's top (negative: pulled down past the top).
  void ScrollTo(float y) {
    content->rect().anchoredPosition.y = y;
    frames.Step();
  }
  std::set<int> Shown() const {
    std::set<int> out;
    for (auto& [k, c] : grid->showObjectDic())
      if (c) out.insert(k);
    return out;
  }
  static std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int i = from; i < to; ++i)
      out.insert(i);
    return out;
  }
  void Rebuild(int count) {
    grid->ReSizeScrollArea(count);
    frames.Step(3);
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  engine::ScrollView* scroll = nullptr;
  engine::Node* content = nullptr;
  UICustomGridLayoutGroup* grid = nullptr;
  std::map<int, int> fills;
  std::map<int, std::function<void()>> pending;
  std::map<int, ListItemContent*> cells;  // the cell that first showed each item
  bool autoDone = true;
};

TEST_F(GridTest, ContentHeightCountsEveryRowAndBothPaddings) {
  grid->padding = {.left = 3, .right = 11, .top = 7, .bottom = 5};
  grid->SetCellSpacing({4, 10});
  struct Case {
    int items;
    int rows;
  };
  for (Case c : std::vector<Case>{{10, 3}, {8, 2}, {1, 1}, {0, 0}, {-5, 0}}) {
    grid->SetListItemCount(c.items);
    EXPECT_EQ(content->rect().sizeDelta.y, 110.0f * c.rows + 7 + 5) << c.items << " items";
    EXPECT_EQ(content->rect().sizeDelta.x, 11) << c.items << " items";
  }
  EXPECT_EQ(grid->listItemCount(), 0);
}

TEST_F(GridTest, LineCountIsAtLeastOne) {
  for (int n : {0, -3}) {
    grid->SetLineCount(n);
    EXPECT_EQ(grid->lineCount(), 1) << n;
  }
  grid->SetLineCount(5);
  EXPECT_EQ(grid->lineCount(), 5);
}

TEST_F(GridTest, RebuildDestroysCellsIgnoresScrollingThenFillsTheViewTwoFramesLater) {
  Rebuild(40);
  ASSERT_EQ(Shown(), Range(0, 16));  // rows 0..3: row 3's top touches the view's bottom
  EXPECT_EQ(ui::ItemName(5), grid->showObjectDic().at(5)->node().name());
  engine::Vector2 at = grid->showObjectDic().at(5)->node().rect().anchoredPosition;
  EXPECT_EQ(at, (engine::Vector2{100, -100}));

  fills.clear();
  grid->ReSizeScrollArea(40);
  EXPECT_FALSE(grid->isInit());
  EXPECT_TRUE(Shown().empty());
  grid->OnMoveScrollEvent({0, 1});  // ignored until the content is sized
  EXPECT_TRUE(fills.empty());
  frames.Step(2);
  EXPECT_EQ(Shown(), Range(0, 16));
  EXPECT_EQ(fills.size(), 16u);
  for (auto [k, n] : fills)
    EXPECT_EQ(n, 1) << k;
  EXPECT_EQ(content->childCount(), 16u);  // the old cells are gone
}

TEST_F(GridTest, ScrollingShowsTheRowsInViewAndNeverRefillsAShownCell) {
  Rebuild(40);
  fills.clear();
  ScrollTo(150);  // rows 1..4 touch the view
  EXPECT_EQ(Shown(), Range(4, 20));
  for (int k = 4; k < 16; ++k)
    EXPECT_EQ(fills.count(k), 0u) << "cell " << k << " was still shown";
  EXPECT_EQ(grid->createdCount(), 16);  // row 0's cells took row 4
  ScrollTo(0);
  EXPECT_EQ(Shown(), Range(0, 16));
  EXPECT_EQ(fills[0], 1);
}

TEST_F(GridTest, PullingPastTheTopStillShowsTheFirstRow) {
  Rebuild(40);
  ScrollTo(-250);  // the view's top is 250 above the content
  EXPECT_EQ(Shown(), Range(0, 4));
  ScrollTo(-50);
  EXPECT_EQ(Shown(), Range(0, 12));
}

TEST_F(GridTest, ALoadingCellStaysPooledUntilDoneThenIsReused) {
  autoDone = false;
  grid->SetBufferLength(10);  // the bound below does not come into play
  Rebuild(400);
  ScrollTo(450);  // rows 0..3 go to the pool, still loading
  ASSERT_EQ(grid->pooledCount(), 16u);
  int made = grid->createdCount();
  ScrollTo(850);  // no pooled cell is Ready: new ones are made
  EXPECT_EQ(grid->createdCount(), made + 16);

  // Item 0's picture arrives after its cell was pooled: the cell is free
  // again, and the next row to show takes it.
  ListItemContent* first = nullptr;
  for (auto* c :
       content->parent()->Find("RecycleContent")->GetComponentsInChildren<ListItemContent>(true))
    if (c->index == 0) first = c;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->state(), State::Loading);
  pending.at(0)();
  EXPECT_EQ(first->state(), State::Ready);
  made = grid->createdCount();
  ScrollTo(950);  // row 12 comes into view
  EXPECT_EQ(grid->createdCount(), made + 3);
  EXPECT_TRUE(first->node().activeSelf());
  EXPECT_EQ(first->index, 48);
}

TEST_F(GridTest, AnOwnerThatNeverCallsDoneKeepsThePoolBounded) {
  autoDone = false;
  Rebuild(4000);
  for (int y = 0; y <= 100000; y += 150)
    ScrollTo(static_cast<float>(y));
  EXPECT_LE(grid->pooledCount(), 20u);  // what scrolling out of one view leaves
  EXPECT_LE(grid->createdCount(), 40);
  // The cell that first showed item 0 has long been taken for another item:
  // item 0's late `done` leaves it loading; its own `done` still counts.
  ListItemContent* cell = cells.at(0);
  ASSERT_NE(cell->index, 0);
  pending.at(0)();
  EXPECT_EQ(cell->state(), State::Loading);
  pending.at(cell->index)();
  EXPECT_NE(cell->state(), State::Loading);
}

TEST_F(GridTest, CleaningEverySecondKeepsBufferRowsOfCells) {
  Rebuild(400);
  std::vector<ListItemContent*> shown;
  for (auto& [k, c] : grid->showObjectDic())
    shown.push_back(c.get());
  for (ListItemContent* c : shown)
    grid->HideListItem(*c);
  grid->HideListItem(*shown[0]);  // already pooled: no second entry
  ASSERT_EQ(grid->pooledCount(), 16u);
  frames.StepSeconds(1.1f);
  EXPECT_EQ(grid->pooledCount(), 4u);
  grid->SetBufferLength(0);
  grid->OnCleaning(0.1f);
  EXPECT_EQ(grid->pooledCount(), 0u);
}

TEST_F(GridTest, AZeroRowPitchShowsNoCells) {
  grid->SetCellSize({100, 0});
  Rebuild(10);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(GridTest, UpdateListAllFillsEveryVisibleCellAgain) {
  int hidden = 0;
  grid->SetOnHideListItem([&](ListItemContent&) { ++hidden; });
  Rebuild(10);
  fills.clear();
  grid->UpdateListAll();
  EXPECT_EQ(hidden, 10);
  EXPECT_EQ(Shown(), Range(0, 10));
  EXPECT_EQ(fills.size(), 10u);
}

TEST_F(GridTest, ListItemContentSettersNeverLeaveAPooledCellCompleted) {
  ListItemContent& c = canvas.AddChild("c").AddComponent<ListItemContent>();
  c.SetState(State::LoadCompleted);
  c.SetIsHide(true);
  EXPECT_EQ(c.state(), State::Ready);
  c.SetState(State::Loading);
  EXPECT_EQ(c.state(), State::Loading);
  c.SetState(State::LoadCompleted);
  EXPECT_EQ(c.state(), State::Ready);
}

}  // namespace
