// The recycling grid over 40,000 items, 4 to a row (10,000 rows), scrolled
// from the top to the end and back at 4,000 units a second, one step per
// 1/60 s frame. Budgets: the grid's own work at most 1 ms a frame, a whole
// headless frame within 16.7 ms. Counters also show what the grid holds:
// live cells against (rows touching the view + 1) x 4, the pool after
// cleaning against what it keeps, and cells made after the first view
// (none, or one row when the view's edge falls exactly on a row's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "ui/Layout.h"
#include "ui/grid/ListItemContent.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace {

constexpr int kItems = 40000;
constexpr int kPerRow = 4;
constexpr float kCellHeight = 100;
constexpr float kSpacing = 8;
constexpr float kPitch = kCellHeight + kSpacing;
constexpr float kViewHeight = 8 * kPitch;
constexpr float kStep = 4000.0f / 60.0f;

engine::Template<ListItemContent> Cell() {
  return {"cell", [](engine::Node& root) -> ListItemContent& {
            root.AddComponent<engine::Image>();
            ui::Label(root, "txtNo", ui::Fill(4), 22);
            return root.AddComponent<ListItemContent>();
          }};
}

// A scroll view over the grid whose owner fills a cell's label and calls
// `done` at once.
struct GridScene {
  GridScene() {
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    engine::Node& view = ui::Image(canvas, "List", {.size = {600, kViewHeight}}, nullptr).node();
    view.AddComponent<engine::Mask>();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.inertia = false;
    scroll.movementType = engine::ScrollView::MovementType::Unrestricted;
    content = &ui::Box(view, "Content",
                       {.size = {0, 0},
                        .anchor = ui::kTopLeft,
                        .pivot = ui::kTopLeft,
                        .anchorMax = ui::kTopRight});
    scroll.content = content;
    grid = &content->AddComponent<UICustomGridLayoutGroup>();
    grid->SetCellTemplate(Cell());
    grid->SetCellSize({140, kCellHeight});
    grid->SetCellSpacing({8, kSpacing});
    grid->SetLineCount(kPerRow);
    grid->SetOnVisibleListItem([](ListItemContent& cell, std::function<void()> done) {
      if (engine::Node* no = cell.node().Find("txtNo"))
        no->GetComponent<engine::Text>()->text = std::to_string(cell.index);
      done();
    });
    grid->ReSizeScrollArea(kItems);
  }
  // The next scroll position: down to the end, then back up, and again.
  float Next() {
    const float end = (kItems / kPerRow) * kPitch - kViewHeight;
    y += direction * kStep;
    if (y >= end) {
      y = end;
      direction = -1;
    } else if (y <= 0) {
      y = 0;
      direction = 1;
    }
    content->rect().anchoredPosition.y = y;
    return y;
  }
  void Observe() {
    live = std::max(live, grid->showObjectDic().size());
    pooled = std::max(pooled, grid->pooledCount());
  }

  engine::Node* content = nullptr;
  UICustomGridLayoutGroup* grid = nullptr;
  float y = 0;
  float direction = 1;
  std::size_t live = 0;
  std::size_t pooled = 0;
};

void Report(benchmark::State& state, GridScene& s, int madeAtFirstView) {
  const double rowsTouching = std::floor(kViewHeight / kPitch) + 2;
  state.counters["live_max"] = static_cast<double>(s.live);
  state.counters["live_bound"] = (rowsTouching + 1) * kPerRow;
  state.counters["pool_max"] = static_cast<double>(s.pooled);
  for (int i = 0; i < 100 && static_cast<int>(s.grid->pooledCount()) > s.grid->keepCount(); ++i)
    s.grid->OnCleaning(0.1f);
  state.counters["pool_after_cleaning"] = static_cast<double>(s.grid->pooledCount());
  state.counters["keep"] = s.grid->keepCount();
  state.counters["made_after_first_view"] = s.grid->createdCount() - madeAtFirstView;
  if (static_cast<double>(s.live) > (rowsTouching + 1) * kPerRow)
    state.SkipWithError("more live cells than the rows touching the view");
  if (static_cast<int>(s.grid->pooledCount()) > s.grid->keepCount())
    state.SkipWithError("the pool stays above what it keeps after cleaning");
}

// The grid's own work per frame (hiding and showing cells, the cleaning
// step once a second) over one whole sweep down and back.
void BM_GridScrollWork(benchmark::State& state) {
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames(app);
  GridScene s;
  frames.Step(3);
  const int made = s.grid->createdCount();
  double worst = 0;
  int n = 0;
  for (auto _ : state) {
    s.Next();
    auto t0 = std::chrono::steady_clock::now();
    s.grid->OnMoveScrollEvent({0, 0});
    if (++n % 60 == 0) s.grid->OnCleaning(0.1f);
    auto t1 = std::chrono::steady_clock::now();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(t1 - t0).count());
    s.Observe();
  }
  state.counters["worst_ms"] = worst;
  Report(state, s, made);
}
BENCHMARK(BM_GridScrollWork)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(static_cast<int>(2 * (kItems / kPerRow) * kPitch / kStep));

// Whole headless frames (update, layout, draw at 640x1136) while the list
// scrolls at the same speed.
void BM_GridScrollFrame(benchmark::State& state) {
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames(app);
  GridScene s;
  frames.Step(10);
  const int made = s.grid->createdCount();
  for (auto _ : state) {
    s.Next();
    frames.Step();
    s.Observe();
  }
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Report(state, s, made);
}
BENCHMARK(BM_GridScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
