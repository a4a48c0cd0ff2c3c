/*
 * Fills a scrolling grid with one item per stamp of the master data, once, when the popup starts.
 * There is no grouping or choice: Initialize empties the grid and walks the list from front to
 * back, and each item loads its own picture.
 */
#include "checker/out/CheckerSyutampSelect.h"

#include "checker/out/CheckerGrid.h"
#include "checker/out/CheckerSyutampSelectItem.h"
#include "data/master/MasterData.h"
#include "data/master/MstStamp.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

void CheckerSyutampSelect::Start() {
  Initialize();
}

void CheckerSyutampSelect::Initialize() {
  if (!content) return;
  // Cleared before the master data is looked up, so without a stamp list the grid ends up empty
  // and a repeated call does not double the entries.
  ClearChildren(*content);
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstStampList || !prefabSyutampSelectItem.build) return;
  int n = 0;
  for (const auto& stamp : *master->mstStampList) {
    // A null entry is skipped before n advances, so the item names stay consecutive.
    if (!stamp) continue;
    CheckerSyutampSelectItem& item = engine::Instantiate(prefabSyutampSelectItem, *content);
    item.node().SetName(ui::ItemName(n++));
    item.SetData(stamp);
  }
}

void CheckerSyutampSelect::OnClose() {
  popupsound::Cancel();
  Close();
}

engine::Template<CheckerSyutampSelect> CheckerSyutampSelectTemplate() {
  return {"CheckerSyutampSelect", [](engine::Node& root) -> CheckerSyutampSelect& {
            popupui::Panel(root, {620, 1040});
            auto& self = root.AddComponent<CheckerSyutampSelect>();
            self.prefabSyutampSelectItem = CheckerSyutampSelectItemTemplate();
            popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32,
                          "スタンプチェッカー");
            // The grid spans y from 430 to -430, between the title (lower edge 442) and the close
            // button (upper edge -444).
            self.content = &CheckerGrid(root, {.pos = {0, 0}, .size = {580, 860}}, {128, 160});
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -476}, .size = {240, 64}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}

}  // namespace OutGameChecker
