/*
 * Fills one cell of the title grid: SetData creates the badge under a scaled holder node and
 * writes the title's id below it.
 */
#include "checker/out/CheckerSyougouSelectItem.h"

#include <string>

#include "data/master/MstSyogo.h"
#include "engine/canvas/Text.h"
#include "ui/Layout.h"
#include "ui/syougou/SyougouUI.h"

namespace OutGameChecker {

void CheckerSyougouSelectItem::SetData(std::shared_ptr<MstSyogo> mstSyogo) {
  if (!mstSyogo) return;
  // The badge becomes a child of node_ and so takes on its scale. Each call adds a badge; the
  // title grid creates a new item per title and fills it once.
  if (node_ && prefabSyougouUI.build)
    engine::Instantiate(prefabSyougouUI, *node_).SetData(mstSyogo->syogoId, 0);
  if (txtId) txtId->text = std::to_string(mstSyogo->syogoId);
}

engine::Template<CheckerSyougouSelectItem> CheckerSyougouSelectItemTemplate() {
  return {"CheckerSyougouSelectItem", [](engine::Node& root) -> CheckerSyougouSelectItem& {
            root.rect().sizeDelta = {276, 110};
            auto& self = root.AddComponent<CheckerSyougouSelectItem>();
            self.prefabSyougouUI = SyougouUITemplate();
            // Two plates (320 wide) side by side, a little smaller.
            self.node_ = &ui::Box(root, "node", {.pos = {0, 16}, .size = {320, 64}});
            // At 0.85 a 320 x 64 plate measures 272 x 54.4, which fits the 276-wide cell.
            self.node_->transform().localScale = {0.85f, 0.85f, 1};
            self.txtId = &ui::Label(root, "txtId", {.pos = {0, -36}, .size = {260, 30}}, 20);
            return self;
          }};
}

}  // namespace OutGameChecker
