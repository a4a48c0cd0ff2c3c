// A full frame of the widget gallery (update, layout, draw) on the headless
// software backend at 640x1136, against the 16.7 ms frame budget: as drawn
// (the draw list filling, copying and rasterising into the target itself)
// and, as the reference in the same run, with every shape drawn by SDL's
// software renderer (the same pixels).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/Collection.h"
#include "collection/CollectionArchiveItem.h"
#include "collection/CollectionItemGroup.h"
#include "collection/cheer/CyalumeSelect.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstCyalume.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userCollection.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "data/model/userStampDeck.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "services/image/ImageLoder.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/Rect.h"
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

// The collection tab as the player meets it: 13 tiles (three members in
// each of the four teams, then the graduated tile) under the deck editor's
// panel, with the glowstick deck editor (ten glowsticks) opened over it or
// not. Made from the records directly, without a server.
struct CollectionStage {
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};

  explicit CollectionStage(bool editor) {
    ImageLoder::Ensure();
    GameData& data = GameData::Instance();
    data._userData = std::make_shared<userData>();
    data._userData->cyalumeDeckId = 1;
    data._userInfo = std::make_shared<userInfo>();
    data._userInfo->userCyalumeList = std::make_shared<userCyalumeList>();
    data._userInfo->userCyalumeDeckList = std::make_shared<userCyalumeDeckList>();
    auto cyalumes = std::make_shared<MstCyalumeList>();
    for (int id = 501; id <= 510; ++id) {
      auto m = std::make_shared<MstCyalume>();
      m->cyalumeId = id;
      cyalumes->push_back(m);
      auto owned = std::make_shared<userCyalume>();
      owned->cyalumeId = id;
      owned->cyalumeCnt = 20;
      owned->isNew = id % 2 == 0;
      data._userInfo->userCyalumeList->push_back(owned);
    }
    MasterData::Instance()->mstCyalumeList = cyalumes;

    engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    Collection& tab = engine::Instantiate(CollectionTemplate(), canvas);
    ui::Fill().ApplyTo(tab.node().rect());
    tab.node().SetActive(true);
    int member = 1;
    for (int team : {1, 2, 3, 99}) {
      std::vector<std::shared_ptr<userCollection>> records;
      for (int i = 0; i < 3; ++i, ++member) {
        auto idol = std::make_shared<MstIdolMember>();
        idol->memberId = member;
        idol->memberName = "メンバー" + std::to_string(member);
        idol->romajiName = "Member " + std::to_string(member);
        idol->teamType = team;
        auto record = std::make_shared<userCollection>();
        record->memberId = member;
        record->mstIdol(idol);
        record->isNew = member % 3 == 0;
        records.push_back(record);
      }
      CollectionItemGroup& group =
          engine::Instantiate(CollectionItemGroupTemplate(), *tab.goParent);
      group.SetCollectionItem(team, records, tab.collectionItems, nullptr);
    }
    engine::Instantiate(CollectionArchiveItemTemplate(), *tab.goParent).SetData(2, nullptr);
    PopupLayer::Build(canvas);
    if (editor) MenuPopup::Instance()->AddChild(nullptr, CyalumeSelectTemplate());
    frames.Step(10);  // fonts opened, run textures made
  }
};

void CollectionFrame(benchmark::State& state, bool editor) {
  CollectionStage stage(editor);
  for (auto _ : state) {
    stage.frames.Step();
  }
  state.counters["draw_calls"] = engine::detail::LastDrawCalls();
  state.counters["budget_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CollectionTabFrame(benchmark::State& state) {
  CollectionFrame(state, false);
}
BENCHMARK(BM_CollectionTabFrame)->Unit(benchmark::kMillisecond);

void BM_CollectionTabWithGlowstickEditorFrame(benchmark::State& state) {
  CollectionFrame(state, true);
}
BENCHMARK(BM_CollectionTabWithGlowstickEditorFrame)->Unit(benchmark::kMillisecond);

}  // namespace
