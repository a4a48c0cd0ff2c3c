/*
 * Shows the master data's icons by group and the name of a tapped one. Initialize builds the
 * groups and the dropdown's options but does not fill the grid; that happens when the dropdown
 * changes, through OnChangeIcon and SetIcon. The previous and next buttons move the same dropdown
 * and so take the same path.
 */
#include "checker/out/CheckerIconSelect.h"

#include "checker/out/CheckerGrid.h"
#include "checker/out/CheckerGroups.h"
#include "checker/out/CheckerIconSelectItem.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Text.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

namespace OutGameChecker {

void CheckerIconSelect::Start() {
  Initialize();
}

void CheckerIconSelect::Initialize() {
  iconGroup.clear();
  MasterData* master = MasterData::Instance();
  // Integer division makes the group: icon 120034 falls under "12", and ids below 10000 under "0".
  if (master && master->mstIconList)
    iconGroup = GroupInOrder<MstIcon>(*master->mstIconList,
                                      [](const MstIcon& icon) { return icon.iconId / 10000; });
  // Labels keep the order of iconGroup, because ChosenEntries reads option v as group v - 1, with
  // 0 standing for all.
  std::vector<std::string> labels;
  for (const auto& g : iconGroup)
    labels.push_back(g.first);
  if (ddIcon) FillGroupChoice(*ddIcon, labels);
}

void CheckerIconSelect::OnChangeIcon(int value) {
  popupsound::Button();
  std::vector<std::shared_ptr<MstIcon>> chosen = ChosenEntries(iconGroup, value);
  // An empty choice leaves the icons and the name on show untouched.
  if (!chosen.empty()) SetIcon(chosen);
}

// Plays no sound itself: a successful step raises the dropdown's change, whose handler does. At
// either end nothing changes.
void CheckerIconSelect::OnIconGroupChange(bool isNext) {
  if (ddIcon) StepGroupChoice(*ddIcon, isNext);
}

void CheckerIconSelect::OnClose() {
  popupsound::Cancel();
  Close();
}

void CheckerIconSelect::SetIcon(const std::vector<std::shared_ptr<MstIcon>>& icons) {
  // The name belonged to an icon of the grid about to be replaced, so it goes first.
  if (txtIconName) txtIconName->text.clear();
  if (!content || !prefabIconSelectItem.build) return;
  ClearChildren(*content);
  // Entries keep a Ref to the popup and check it at the tap, along with the icon and the text
  // field they write to.
  engine::Ref<CheckerIconSelect> self(this);
  int n = 0;
  for (const auto& icon : icons) {
    CheckerIconSelectItem& item = engine::Instantiate(prefabIconSelectItem, *content);
    item.node().SetName(ui::ItemName(n++));
    item.SetData(icon, [self](std::shared_ptr<MstIcon> tapped) {
      CheckerIconSelect* popup = self.get();
      if (!popup || !tapped || !popup->txtIconName) return;
      popup->txtIconName->text = CutServerText(tapped->iconName);
    });
  }
}

engine::Template<CheckerIconSelect> CheckerIconSelectTemplate() {
  return {"CheckerIconSelect", [](engine::Node& root) -> CheckerIconSelect& {
            popupui::Panel(root, {620, 1040});
            auto& self = root.AddComponent<CheckerIconSelect>();
            self.prefabIconSelectItem = CheckerIconSelectItemTemplate();
            popupui::Text(root, "txtTitle", {.pos = {0, 470}, .size = {560, 56}}, 32,
                          "アイコンチェッカー");
            self.ddIcon = &CheckerGroupChoice(root, 396);
            self.ddIcon->onValueChanged.AddListener([&self](int v) { self.OnChangeIcon(v); });
            popupui::CaptionButton(root, "btnPrev", {.pos = {-230, 396}, .size = {110, 64}}, "前へ")
                .onClick.AddListener([&self] { self.OnIconGroupChange(false); });
            popupui::CaptionButton(root, "btnNext", {.pos = {230, 396}, .size = {110, 64}}, "次へ")
                .onClick.AddListener([&self] { self.OnIconGroupChange(true); });
            // A width of 580 with cells of 128 gives 572 / 136 = 4.2, so four icons to a row.
            self.content = &CheckerGrid(root, {.pos = {0, -20}, .size = {580, 740}}, {128, 160});
            self.txtIconName =
                &popupui::Text(root, "txtIconName", {.pos = {0, -424}, .size = {560, 44}}, 26);
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -486}, .size = {240, 64}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}

}  // namespace OutGameChecker
