// A full frame of the widget gallery (update, layout, draw) on the headless
// software backend at 640x1136, against the 16.7 ms frame budget: as drawn
// (the draw list filling, copying and rasterising into the target itself)
// and, as the reference in the same run, with every shape drawn by SDL's
// software renderer (the same pixels).

#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "ui/dev/Gallery.h"

namespace {

void GalleryFrame(benchmark::State& state, bool own) {
  engine::DrawList::SetOwnRasterising(own);
  engine::App app{engine::AppOptions{}};
  ui::dev::RegisterGallery();
  engine::SceneManager::LoadSceneImmediate("gallery");
  engine::FrameDriver frames(app);
  frames.Step(10);  // fonts opened, run textures made
  for (auto _ : state) {
    frames.Step();
  }
  state.counters["draw_calls"] = engine::detail::LastDrawCalls();
  // Seconds per frame over the 1/60 s budget: 1.0 is the whole budget.
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::DrawList::SetOwnRasterising(true);
}

void BM_GalleryFrame(benchmark::State& state) {
  GalleryFrame(state, true);
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);

void BM_GalleryFrameSdlDrawing(benchmark::State& state) {
  GalleryFrame(state, false);
}
BENCHMARK(BM_GalleryFrameSdlDrawing)->Unit(benchmark::kMillisecond);

// The same frame in a window (run under Xvfb or on a desktop); skipped
// without a display.
void BM_GalleryFrameWindow(benchmark::State& state) {
  engine::AppOptions options;
  options.headless = false;
  engine::App app{options};
  if (!app.ok()) {
    state.SkipWithError("no window");
    return;
  }
  ui::dev::RegisterGallery();
  engine::SceneManager::LoadSceneImmediate("gallery");
  engine::FrameDriver frames(app);
  frames.Step(10);
  for (auto _ : state) {
    frames.Step();
  }
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GalleryFrameWindow)->Unit(benchmark::kMillisecond);

// The layout pass alone.
void BM_GalleryLayout(benchmark::State& state) {
  engine::App app{engine::AppOptions{}};
  ui::dev::RegisterGallery();
  engine::SceneManager::LoadSceneImmediate("gallery");
  engine::FrameDriver frames(app);
  frames.Step(2);
  for (auto _ : state) {
    engine::detail::LayoutCanvases();
  }
}
BENCHMARK(BM_GalleryLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
