// A frame of the match screen (update, layout, draw) on the headless software
// backend at 640x1136: the whole screen as the match builds it, with 14 cards
// in the player's hand, three face-down opponents' fans and a field pile of
// three plays, against the 16.7 ms frame budget. The draw share is the frame
// less the update and layout passes measured alone. The reference, in the
// same run, is the frame with every shape drawn by SDL's software renderer
// (the same pixels).
//
// The screen moves on with every frame (the deal's cards fly in over the
// first 200 or so, then settle), so each benchmark draws a fixed number of
// frames from the table's set-up, the same ones on every run and machine:
// the deal's frames, the dearest of the screen's first seconds.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "ingame/DaifugoScene.h"
#include "ingame/DaifugoSceneTemplate.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FieldDeck.h"
#include "match/Game.h"
#include "match/Player.h"

namespace {

using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::DeckView;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::Player;
using mallowfen::daifugo::TrumpCard;

// Deals the table: 14 cards to the player, the rest less the field's six to
// the opponents, and three plays (one, two and three cards) on the field.
void SetTable() {
  Game& g = Game::Instance();
  g.myPlayerIndex = 0;
  std::vector<int> all;
  for (int suit = 1; suit <= 4; ++suit)
    for (int n = 1; n <= 13; ++n)
      all.push_back(suit * 100 + n);
  all.push_back(1001);
  all.push_back(1002);
  std::vector<std::vector<int>> hands(4);
  std::vector<int> field(all.end() - 6, all.end());
  all.resize(all.size() - 6);
  for (std::size_t i = 0; i < all.size(); ++i)
    hands[i < 14 ? 0 : 1 + (i - 14) % 3].push_back(all[i]);
  for (int s = 0; s < 4; ++s) {
    g.players[static_cast<std::size_t>(s)] = std::make_unique<Player>(s);
    g.players[static_cast<std::size_t>(s)]->deck = hands[static_cast<std::size_t>(s)];
  }
}

void BuildScreen() {
  engine::SceneManager::Register("daifugo_bench", [] {
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    mallowfen::daifugo::BuildDaifugoScene(canvas);
    // The conductor stays still: the table is set by hand below.
    if (DaifugoScene* scene = DaifugoScene::Instance()) scene->SetEnabled(false);
  });
  engine::SceneManager::LoadSceneImmediate("daifugo_bench");
  SetTable();
  DaifugoScene* scene = DaifugoScene::Instance();
  if (!scene || !scene->deckView) return;
  DeckView& view = *scene->deckView;
  view.Init(nullptr);
  view.StartDealCard(true);
  const int plays[3][3] = {{403, 0, 0}, {412, 413, 0}, {1001, 1002, 411}};
  for (int p = 0; p < 3; ++p) {
    std::vector<TrumpCard*> cards;
    for (int id : plays[p])
      if (TrumpCard* c = view.GetCard(id)) {
        c->SetActive(true);
        cards.push_back(c);
      }
    if (view.field) view.field->DropCard(p, cards, true);
  }
}

void Budget(benchmark::State& state) {
  // Seconds per frame over the 1/60 s budget: 1.0 is the whole budget.
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MatchFrame(benchmark::State& state, bool own) {
  engine::DrawList::SetOwnRasterising(own);
  engine::App app{engine::AppOptions{}};
  BuildScreen();
  engine::FrameDriver frames(app);
  frames.Step(10);  // fonts opened, run textures made
  for (auto _ : state) {
    frames.Step();
  }
  state.counters["draw_calls"] = engine::detail::LastDrawCalls();
  Budget(state);
  Game::Instance().EndGame();
  engine::DrawList::SetOwnRasterising(true);
}

void BM_MatchFrame(benchmark::State& state) {
  MatchFrame(state, true);
}
constexpr int kFrames = 200;

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->Repetitions(5);

void BM_MatchFrameSdlDrawing(benchmark::State& state) {
  MatchFrame(state, false);
}
BENCHMARK(BM_MatchFrameSdlDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames)
    ->Repetitions(3);

// The update pass alone: every component's Update, the routines, LateUpdate.
void BM_MatchUpdate(benchmark::State& state) {
  engine::App app{engine::AppOptions{}};
  BuildScreen();
  engine::FrameDriver frames(app);
  frames.Step(10);
  for (auto _ : state) {
    engine::detail::TimeBeginFrame(engine::Time::kFixedStep);
    engine::detail::RunUpdates();
    engine::detail::RunRoutines();
    engine::detail::RunLateUpdates();
  }
  Budget(state);
  Game::Instance().EndGame();
}
BENCHMARK(BM_MatchUpdate)->Unit(benchmark::kMillisecond);

// The layout pass alone.
void BM_MatchLayout(benchmark::State& state) {
  engine::App app{engine::AppOptions{}};
  BuildScreen();
  engine::FrameDriver frames(app);
  frames.Step(10);
  for (auto _ : state) {
    engine::detail::LayoutCanvases();
  }
  Budget(state);
  Game::Instance().EndGame();
}
BENCHMARK(BM_MatchLayout)->Unit(benchmark::kMillisecond);

// The same frame in a window (run under Xvfb or on a desktop); skipped
// without a display.
void BM_MatchFrameWindow(benchmark::State& state) {
  engine::AppOptions options;
  options.headless = false;
  engine::App app{options};
  if (!app.ok()) {
    state.SkipWithError("no window");
    return;
  }
  state.SetLabel(app.videoDriver());
  BuildScreen();
  engine::FrameDriver frames(app);
  frames.Step(10);
  for (auto _ : state) {
    frames.Step();
  }
  Budget(state);
  Game::Instance().EndGame();
}
BENCHMARK(BM_MatchFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
