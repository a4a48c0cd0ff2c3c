/*
 * Shows the player titles in a grid, filtered by the group chosen in a dropdown. Initialize groups
 * the master titles by bgId and fills the dropdown; from then on the dropdown's change event leads
 * through OnChangeIcon to SetSyougou, which rebuilds the grid. The previous and next buttons act
 * on the dropdown alone, so each way of choosing ends in the same path.
 */
#include "checker/out/CheckerSyougouSelect.h"

#include "checker/out/CheckerGrid.h"
#include "checker/out/CheckerGroups.h"
#include "checker/out/CheckerSyougouSelectItem.h"
#include "data/master/MasterData.h"
#include "data/master/MstSyogo.h"
#include "engine/canvas/Dropdown.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

void CheckerSyougouSelect::Start() {
  Initialize();
}

void CheckerSyougouSelect::Initialize() {
  // Cleared first, so without master data no groups of an earlier call remain.
  syougouGroup.clear();
  MasterData* master = MasterData::Instance();
  if (master && master->mstSyogoList)
    syougouGroup = GroupInOrder<MstSyogo>(*master->mstSyogoList,
                                          [](const MstSyogo& title) { return title.bgId; });
  // The labels keep the order of syougouGroup, because OnChangeIcon gets only the option's
  // position and looks the titles up by it.
  std::vector<std::string> labels;
  for (const auto& g : syougouGroup)
    labels.push_back(g.first);
  if (ddSyougou) FillGroupChoice(*ddSyougou, labels);
}

void CheckerSyougouSelect::OnChangeIcon(int value) {
  std::vector<std::shared_ptr<MstSyogo>> chosen = ChosenEntries(syougouGroup, value);
  // A choice that yields no titles leaves the grid as it was.
  if (!chosen.empty()) SetSyougou(chosen);
}

void CheckerSyougouSelect::OnSyougouGroupChange(bool isNext) {
  popupsound::Button();
  if (ddSyougou) StepGroupChoice(*ddSyougou, isNext);
}

void CheckerSyougouSelect::OnClose() {
  popupsound::Cancel();
  Close();
}

void CheckerSyougouSelect::SetSyougou(const std::vector<std::shared_ptr<MstSyogo>>& titles) {
  // Tested before the grid is cleared, so a missing item template does not empty it.
  if (!content || !prefabSyougouSelectItem.build) return;
  ClearChildren(*content);
  int n = 0;
  for (const auto& title : titles) {
    // A null title still takes a cell and a number: SetData returns without filling it.
    CheckerSyougouSelectItem& item = engine::Instantiate(prefabSyougouSelectItem, *content);
    item.node().SetName(ui::ItemName(n++));
    item.SetData(title);
  }
}

engine::Template<CheckerSyougouSelect> CheckerSyougouSelectTemplate() {
  return {
      "CheckerSyougouSelect", [](engine::Node& root) -> CheckerSyougouSelect& {
        popupui::Panel(root, {620, 1040});
        auto& self = root.AddComponent<CheckerSyougouSelect>();
        self.prefabSyougouSelectItem = CheckerSyougouSelectItemTemplate();
        popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32, "称号チェッカー");
        self.ddSyougou = &CheckerGroupChoice(root, 396);
        self.ddSyougou->onValueChanged.AddListener([&self](int v) { self.OnChangeIcon(v); });
        popupui::CaptionButton(root, "btnPrev", {.pos = {-230, 396}, .size = {110, 64}}, "前へ")
            .onClick.AddListener([&self] { self.OnSyougouGroupChange(false); });
        popupui::CaptionButton(root, "btnNext", {.pos = {230, 396}, .size = {110, 64}}, "次へ")
            .onClick.AddListener([&self] { self.OnSyougouGroupChange(true); });
        // The grid spans y from 350 down to -430, which keeps it below the dropdown row (lower
        // edge 364) and above the close button (upper edge -444).
        self.content = &CheckerGrid(root, {.pos = {0, -40}, .size = {580, 780}}, {276, 110});
        popupui::CaptionButton(root, "btnClose", {.pos = {0, -476}, .size = {240, 64}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}

}  // namespace OutGameChecker
