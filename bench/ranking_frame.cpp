// The player ranking's frames on the headless software backend at 640x1136,
// against the 16.7 ms budget: the frame that takes a reply (100 rows on the
// first page and 21 around the player, each asking for its face and making
// its title plate, the earlier rows destroyed) and a frame of the list
// scrolling.

#include <benchmark/benchmark.h>

#include <memory>

#include "api/protocol/getGameRanking.h"
#include "data/model/top100.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "services/image/ImageLoder.h"
#include "social/ranking/RankingList.h"

namespace {

using Block = mallowfen::protocol::getGameRanking::gameRanking;

template <class Line>
std::shared_ptr<Line> Row(int ranking, bool self) {
  auto l = std::make_shared<Line>();
  l->ranking = ranking;
  l->userId = ranking;
  l->playerName = "プレイヤー" + std::to_string(ranking);
  l->userType = 1 + ranking % 3;
  l->iconId = 901 + ranking % 10;
  l->syogoId = 1 + ranking % 15;
  l->syogoCnt = 1;
  l->memberId = 1 + ranking % 12;
  l->point = 3'000'000'000ll - ranking * 1000;
  l->isSelf = self;
  return l;
}

std::shared_ptr<Block> Reply() {
  auto block = std::make_shared<Block>();
  block->pointType = 1;
  block->top100List = std::make_shared<top100List>();
  for (int i = 1; i <= 100; ++i)
    block->top100List->push_back(Row<top100>(i, false));
  block->containsOwnList = std::make_shared<containsOwnList>();
  for (int i = 0; i < 21; ++i)
    block->containsOwnList->push_back(Row<containsOwn>(140 + i, i == 10));
  return block;
}

struct Stage {
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  RankingList* view = nullptr;
  Stage() {
    ImageLoder::Ensure();
    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    view = &engine::Instantiate(RankingListTemplate(), canvas);
    frames.Step(10);  // fonts opened
  }
};

void Budget(benchmark::State& state) {
  // Seconds per frame over the 1/60 s budget: 1.0 is the whole budget.
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RankingReplyFrame(benchmark::State& state) {
  Stage stage;
  auto block = Reply();
  for (auto _ : state) {
    stage.view->Show(block, "総合ランキング", nullptr);
    stage.frames.Step();
  }
  Budget(state);
}
BENCHMARK(BM_RankingReplyFrame)->Unit(benchmark::kMillisecond);

void BM_RankingScrollFrame(benchmark::State& state) {
  Stage stage;
  stage.view->Show(Reply(), "総合ランキング", nullptr);
  stage.frames.Step(3);
  float y = 1;
  for (auto _ : state) {
    y = y <= 0 ? 1 : y - 0.01f;
    stage.view->scroll[0]->SetVerticalNormalizedPosition(y);
    stage.frames.Step();
  }
  Budget(state);
}
BENCHMARK(BM_RankingScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
