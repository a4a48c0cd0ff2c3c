/*
 * Fills one reward cell and builds its template. Init can run again on a used cell, since it sets
 * the icon and amount anew and hides the received mark; ShowComplete therefore has to come after
 * it.
 */
#include "ingame/views/ResultGP/Result_gp_reward.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/views/FxBadge.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void Result_gp_reward::Init(const GameResult::GpClassUp::GpReward& reward) {
  if (engine::Image* img = icon_item.get()) {
    // The card test looks at the raw type, the second test at what the reward table makes of it.
    const bool drawn =
        reward.rewardType != RewardManager::reward_card &&
        RewardManager::GetRewardType(reward.rewardType) != RewardManager::reward_none;
    // Removes the picture of an earlier reward, which would otherwise remain if no new one is set.
    img->SetSprite(nullptr);
    // Passes a count of 1; the real amount is written to text_ammount below.
    if (drawn)
      RewardManager::SetReward(reward.rewardType, 1, reward.rewardId, img, nullptr, nullptr);
    // An image without a sprite would show as a blank box, so its node is hidden as well.
    img->node().SetActive(drawn);
  }
  if (engine::Text* t = text_ammount.get()) t->text = mallowfen::Format("x{0}", reward.rewardCnt);
  if (engine::Node* fx = fx_complete.get()) fx->SetActive(false);
  node().SetActive(true);
}

void Result_gp_reward::ShowComplete() {
  if (engine::Node* fx = fx_complete.get()) fx->SetActive(true);
}

engine::Template<Result_gp_reward> Result_gp_rewardTemplate() {
  return {
      "Result_gp_reward", [](engine::Node& root) -> Result_gp_reward& {
        ui::Rect{.size = {100, 120}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<Result_gp_reward>();
        self.icon_item = ui::Image(root, "icon_item", {.pos = {0, 14}, .size = {84, 84}}, nullptr);
        self.text_ammount =
            ui::Label(root, "text_ammount", {.pos = {0, -44}, .size = {120, 40}}, 22);
        self.fx_complete =
            ArtBox(root, "fx_complete", {.pos = {0, 14}, .size = {90, 40}}, "ingame/gp_complete",
                   engine::Color::FromRGBA8(0xE0, 0x40, 0x40, 0xD0), "獲得");
        self.fx_complete->SetActive(false);
        return self;
      }};
}

}  // namespace mallowfen::daifugo
