/*
 * Fills a small icon-and-count cell and builds the 96 by 96 node tree it works on. The template
 * function creates the two child parts and stores them in the component's references; Set then
 * writes into them and skips a part whose reference is empty. Show and Hide switch the root node
 * alone, so the children keep the state Set gave them.
 */
#include "ingame/views/Result1/Result1_item.h"

#include <string>
#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void Result1_item::Set(int rewardType, int rewardId, int rewardCnt, engine::SpritePtr sprite) {
  if (engine::Image* img = icon.get()) {
    if (sprite) {
      img->SetSprite(std::move(sprite));
      img->node().SetActive(true);
    } else if (RewardManager::GetRewardType(rewardType) != RewardManager::reward_none) {
      // Drops the sprite of an earlier Set before SetReward fills the image. The count goes before
      // the id in that call, the reverse of Set's own order.
      img->SetSprite(nullptr);
      RewardManager::SetReward(rewardType, rewardCnt, rewardId, img, nullptr, &img->node());
      img->node().SetActive(true);
    } else {
      // An unknown code would leave a bare rectangle: no icon at all.
      img->node().SetActive(false);
    }
  }
  if (engine::Text* t = text_count.get()) {
    t->node().SetActive(rewardCnt >= 2);
    t->text = rewardCnt >= 2 ? mallowfen::Format("x{0}", rewardCnt) : std::string();
  }
}

void Result1_item::Show() {
  node().SetActive(true);
}

void Result1_item::Hide() {
  node().SetActive(false);
}

engine::Template<Result1_item> Result1_itemTemplate() {
  return {
      "Result1_item", [](engine::Node& root) -> Result1_item& {
        ui::Rect{.size = {96, 96}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<Result1_item>();
        self.icon = ui::Image(root, "icon", {.size = {84, 84}}, nullptr);
        self.text_count = ui::Label(root, "text_count", {.pos = {24, -30}, .size = {80, 40}}, 24);
        self.text_count->SetColor(engine::Color::FromRGBA8(0x30, 0x20, 0x40));
        return self;
      }};
}

}  // namespace mallowfen::daifugo
