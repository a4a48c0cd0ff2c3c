#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// One item won in the match on the first result screen: its icon and, from
// two on, its count.
class Result1_item : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text_count;

  // The given picture, else the reward icon of the code (a code the reward
  // table does not know shows no icon); "x{0}" from a count of 2.
  void Set(int rewardType, int rewardId, int rewardCnt, engine::SpritePtr sprite);
  void Show();
  void Hide();
};

// "Result1_item": the icon with its count below, right.
engine::Template<Result1_item> Result1_itemTemplate();

}  // namespace mallowfen::daifugo
