#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ingame/views/ViewLog.h"
#include "services/audio/SoundClip.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class ImageNumber;

namespace mallowfen::daifugo {

class GameResult;
class Result1_item;
class Result1_member;

// The first result screen: the four players slide in by finishing place,
// the match's bonuses pop up one by one before the gained experience and
// coins, the items won appear, and the player-rank bar counts up through
// any rank-ups before the next button shows. Its calls are noted in the
// ViewLog ("bonus", "voice 82", "guide 23", "levelup" ...).
class Result1 : public AbstractPopup, public ViewLog {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<ImageNumber> number_rank;
  engine::Ref<engine::Text> text_exp_bar;
  engine::Ref<engine::Image> image_exp_bar;
  engine::Ref<engine::Node> fx_rankup;
  engine::Ref<engine::Node> obj_get_exp;
  std::vector<engine::Ref<ImageNumber>> number_get_exp;
  engine::Ref<engine::Node> icon_result_goldpass;
  engine::Ref<engine::Node> icon_result_bonustime;
  engine::Ref<engine::Node> icon_result_exp_heart_x2;
  engine::Ref<engine::Node> icon_result_exp_heart_x3;
  engine::Ref<engine::Node> obj_get_coin;
  std::vector<engine::Ref<ImageNumber>> number_get_coin;
  engine::Ref<engine::Node> icon_result_coin_heart_x2;
  engine::Ref<engine::Node> icon_result_coin_heart_x3;
  engine::Ref<engine::Node> icon_result_coin_x2;
  engine::Ref<engine::Node> icon_result_coin_x3;
  engine::Ref<engine::Node> icon_result_coin_x10;
  engine::Ref<engine::Node> icon_result_coin_honnin;
  engine::Ref<engine::Node> icon_result_coin_friend;
  engine::Ref<engine::Node> icon_result_coin_gekokujo;
  engine::Ref<engine::Node> icon_result_item_heart_x2;
  engine::Ref<engine::Node> icon_result_item_heart_x3;
  engine::Ref<engine::Node> obj_get_item;
  engine::Ref<engine::Node> obj_separator;
  engine::Ref<engine::Node> items;
  engine::Template<Result1_item> prefabItem;
  std::vector<engine::Ref<Result1_item>> instanceItems;
  std::vector<engine::Ref<Result1_member>> members;  // by finishing place
  std::vector<engine::SpritePtr> sprite_classes;     // by finishing place
  engine::Ref<engine::Button> btn_next;
  SoundClip se_kansei;
  SoundClip se_panel;
  OnFinish onFinish;
  bool finished = false;

  std::shared_ptr<GameResult> result;
  int member_disp_index = 0;
  int rank_disp_index = 0;
  int rank = 0;
  float exp_cur = 0;
  float exp_next = 0;
  float exp_add = 0;
  float exp_max = 0;
  int timeBonusFactor = 0;
  int honninBonusFactor = 0;
  int coinTicketFactor = 0;
  int heartFactor = 0;
  bool isGetFriendBonusCoin = false;
  bool isDispCoinGekokujoIcon = false;

  // Builds the screen for the result and starts its sequence; nothing
  // without a result.
  void Show(std::shared_ptr<GameResult> r, OnFinish finish);
  // The next button: acts once.
  void OnNext();

 protected:
  void Update() override;

 private:
  engine::Routine Sequence();
  void MakeItem(int rewardType, int rewardId, int rewardCnt, engine::SpritePtr sprite);
  // The rank, the experience text and the bar.
  void Draw();
  void Bonus();
  void Mark(const engine::Ref<engine::Node>& mark, bool on);
  std::vector<engine::Ref<engine::Node>> Marks() const;
};

// "Result1": the rows "members/item0".."item3", the experience and coin
// blocks with their marks, the items block, the rank bar and "btn_next".
engine::Template<Result1> Result1Template();

}  // namespace mallowfen::daifugo
