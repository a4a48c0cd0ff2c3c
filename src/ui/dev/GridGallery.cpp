/*
 * Registers a scene that scrolls a long list of numbered tiles through a recycling grid. Build
 * makes a masked vertical scroll view, gives the grid its cell template, sizes and fill callback,
 * and passes the item count last, when all of these are set. A status component then copies the
 * grid's counts into a label every frame.
 */
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace ui::dev {
namespace {

using namespace kit;

constexpr int kItems = 2000;

// One cell: a tile with its item number.
engine::Template<ListItemContent> Cell() {
  // The fill callback in Build finds the label by the name "txtNo", so the two strings must stay
  // the same.
  return {"cell", [](engine::Node& root) -> ListItemContent& {
            root.AddComponent<engine::Image>().SetColor(kMauve);
            ui::Label(root, "txtNo", ui::Fill(4), 22).SetColor(kYellow);
            return root.AddComponent<ListItemContent>();
          }};
}

// Shows what the grid holds: live cells, pooled cells, cells ever made.
class GridStatus : public engine::Component {
 public:
  engine::Ref<UICustomGridLayoutGroup> grid;
  engine::Ref<engine::Text> text;

 protected:
  void LateUpdate() override {
    if (!grid || !text) return;
    text->text = mallowfen::Format("表示 {0} / プール {1} / 作成 {2}", grid->showObjectDic().size(),
                                   grid->pooledCount(), grid->createdCount());
  }
};

void Build() {
  engine::Node& page = Page("グリッド <size=22>2,000件・1行4件</size>");
  auto& back = ui::Image(page, "List", At(20, 76, 600, 760), nullptr, kDark);
  engine::Node& view = back.node();
  view.AddComponent<engine::Mask>();
  auto& scroll = view.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  engine::Node& content = ui::Box(
      view, "Content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft, .anchorMax = ui::kTopRight});
  scroll.content = &content;
  auto& grid = content.AddComponent<UICustomGridLayoutGroup>();
  grid.SetCellTemplate(Cell());
  // Four cells of 138 and three gaps of 8 take 576, and the left padding makes 588. The 600 wide
  // list so keeps 12 free on the right without any right padding.
  grid.padding = {.left = 12, .right = 0, .top = 12, .bottom = 12};
  grid.SetCellSize({138, 96});
  grid.SetCellSpacing({8, 8});
  grid.SetLineCount(4);
  grid.SetOnVisibleListItem([](ListItemContent& cell, std::function<void()> done) {
    // Indexes count from zero, so item 0 reads "No.1".
    if (engine::Node* no = cell.node().Find("txtNo"))
      no->GetComponent<engine::Text>()->text = mallowfen::Format("No.{0}", cell.index + 1);
    // The tint runs from 0/22 to 11/22, at most half way to pink, and item 12 starts again at
    // plain mauve.
    if (auto* img = cell.node().GetComponent<engine::Image>())
      img->SetColor(engine::Color::Lerp(kMauve, kPink, (cell.index % 12) / 22.0f));
    done();
  });
  grid.ReSizeScrollArea(kItems);

  auto& status = page.AddComponent<GridStatus>();
  status.grid = &grid;
  status.text = &ui::Label(page, "Status", At(20, 844, 600, 40), 22);
}

}  // namespace

void RegisterGridGallery() {
  engine::SceneManager::Register("gallery-grid", Build);
}

}  // namespace ui::dev
