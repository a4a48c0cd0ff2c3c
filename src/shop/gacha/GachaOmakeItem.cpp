/*
 * Fills one bonus row from a GachaReward. The two texts are written directly, while the picture is
 * left to RewardManager, which is given the image together with the reward's type, count and id.
 * GachaOmake creates the row from the template and calls SetData straight afterwards.
 */
#include "shop/gacha/GachaOmakeItem.h"

#include "data/master/GachaRecords.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void GachaOmakeItem::SetData(const GachaReward& reward) {
  if (txtName) txtName->text = CutServerText(reward.description);
  // The count is written in full even for a single piece: 1 reads "x1", 3 reads "x3".
  if (txtNum) txtNum->text = "x" + std::to_string(reward.rewardCnt);
  RewardManager::SetReward(reward.rewardType, reward.rewardCnt, reward.rewardId, imgItem, {},
                           nullptr);
}

engine::Template<GachaOmakeItem> GachaOmakeItemTemplate() {
  return {
      "GachaOmakeItem", [](engine::Node& root) -> GachaOmakeItem& {
        root.rect().sizeDelta = {520, 100};
        auto& self = root.AddComponent<GachaOmakeItem>();
        self.imgItem = &ui::Image(root, "imgItem", {.pos = {-200, 0}, .size = {88, 88}}, nullptr);
        self.txtName = &popupui::Text(root, "txtName", {.pos = {0, 0}, .size = {280, 60}}, 26);
        self.txtNum = &popupui::Text(root, "txtNum", {.pos = {200, 0}, .size = {120, 60}}, 28);
        return self;
      }};
}
