/*
 * Shows title plates for chosen pairs of title id and count, and one more plate in the world with
 * a camera of its own. EnsureTitles runs first, so that the table can have entries for the ids
 * before any SetData call. Each row then instantiates the plate template into its own slot and
 * gives it the row's id and count.
 */
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstSyogo.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/syougou/SyougouSprite.h"
#include "ui/syougou/SyougouUI.h"

namespace ui::dev {
namespace {

using namespace kit;

// The page's titles, as the reference server's content has them; put into
// the title table when a run has none of its own (the page on its own).
constexpr const char* kTitles = R"([
  {"syogoId": 1, "syogoName": "かけだしプレイヤー", "syogoType": 1, "eventNumber": 0, "bgId": 1},
  {"syogoId": 11, "syogoName": "春のツアー皆勤賞", "syogoType": 20, "eventNumber": 3, "bgId": 20012},
  {"syogoId": 12, "syogoName": "夏のツアー皆勤賞", "syogoType": 20, "eventNumber": 4, "bgId": 20013},
  {"syogoId": 13, "syogoName": "グランプリ挑戦者", "syogoType": 20, "eventNumber": 7, "bgId": 30012},
  {"syogoId": 14, "syogoName": "連勝の輝き", "syogoType": 30, "eventNumber": 0, "bgId": 5}
])";

// The first missing id loads the whole of kTitles and ends the search, so one call parses it at
// most once. Without master data or a title table nothing is done. The ids listed here must match
// those in kTitles, or a missing one would cause a new parse on every visit.
void EnsureTitles() {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstSyogoList) return;
  for (int id : {1, 11, 12, 13, 14})
    if (!master->mstSyogoList->FindById(id)) {
      master->mstSyogoList->ParseJSON(mallowfen::JSONObject::Create(kTitles));
      return;
    }
}

void Build() {
  EnsureTitles();
  engine::Node& page = Page("称号 <size=22>SyougouUI / SyougouSprite</size>");
  struct Row {
    const char* caption;
    int id;
    int count;
  };
  // Titles 13 and 14 come back with rising counts, so any difference between those plates comes
  // from the count alone.
  const Row rows[] = {
      {"通常", 1, 0},      {"イベント", 11, 2}, {"イベント", 12, 12},
      {"GP 段階0", 13, 0}, {"GP 段階2", 13, 7}, {"GP 段階4", 13, 15},
      {"星 29回", 14, 29}, {"星 80回", 14, 80}, {"星 321回", 14, 321},
  };
  float y = 76;
  int i = 0;
  for (const Row& r : rows) {
    auto& cap = ui::Label(page, "cap" + std::to_string(i), At(20, y, 170, 64), 22, r.caption);
    cap.alignment = engine::TextAnchor::MiddleLeft;
    engine::Node& slot = ui::Box(page, "plate" + std::to_string(i), At(220, y, 320, 64));
    SyougouUI& plate = engine::Instantiate(SyougouUITemplate(), slot);
    plate.SetData(r.id, r.count);
    // Slots are 64 high, so most rows leave a gap of 8 and those of title 14 a gap of 28. The six
    // rows before them end at 76 + 6 * 72 = 508.
    y += r.id == 14 ? 92 : 72;
    ++i;
  }

  // The world plate of the match scene.
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.orthographicSize = 5.68f;
  cam.isMain = true;
  SyougouSprite& world = engine::Instantiate(SyougouSpriteTemplate());
  world.node().transform().localPosition = {0, -4.4f, 0};
  world.SetData(14, 80);
}

}  // namespace

void RegisterPlatesGallery() {
  engine::SceneManager::Register("gallery-plates", Build);
}

}  // namespace ui::dev
