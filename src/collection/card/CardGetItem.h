#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/card/Common_Card.h"

class MstIdolCard;
class cardLevelUpInfo;
class userIdolCard;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// One card of the card-get popup: the card as it was, its experience bar
// filled through every level the report gained (a level-up badge and sound
// at each), and, after an evolution, the evolved card. A tap on the card
// hands the card's record to the popup.
//
// The level list: entry 0 is the card before (level, rate, bar at its exp
// on its maxExp), entry 1 the exp the first bar fills to, every entry from 2
// on a level reached (the bar from 0 to its exp on its maxExp).
class CardGetItem : public engine::Component {
 public:
  enum PHASE { IN = 0, EXP_UP = 1, FINISH = 2, HALT = 3 };
  using OnSelect = std::function<void(std::shared_ptr<userIdolCard> card)>;

  static constexpr int kMaxLevelShown = 99;
  static constexpr const char* kLevelUpSE = "se_010_05";
  static constexpr float kInWait = 1.0f;
  static constexpr float kLevelUpWait = 0.3f;
  static constexpr float kFinishWait = 0.1f;

  // Fields in the game's order.
  engine::Ref<engine::Node> cardNode;
  engine::Template<Common_Card> prefabCommon_Card;
  engine::Ref<Common_Card> common_card;
  std::shared_ptr<userIdolCard> idolCard;
  engine::Ref<engine::Node> goNew;
  engine::Ref<engine::Image> imgExp;
  engine::Ref<engine::Text> lv_txt;
  engine::Ref<engine::Text> lv_num;
  engine::Ref<engine::Node> lv_max;
  engine::Ref<engine::Text> sp_num;
  engine::Ref<engine::Node> goLevelUp;
  std::shared_ptr<cardLevelUpInfo> info;
  std::shared_ptr<MstIdolCard> mst;
  OnSelect onSelect;
  PHASE phase = HALT;
  float phase_wait = 0;
  bool isBusy = false;
  int index = 0;
  int level = 0;
  int sp = 0;  // the rate shown, in hundredths of a percent as sent
  float exp_cur = 0;
  float exp_next = 0;
  float exp_add = 0;
  float exp_max = 1;
  bool forceSkip = false;

  void SetCardData(std::shared_ptr<cardLevelUpInfo> info, OnSelect onSelect);
  // Redraws the cell as the report's evolved card (nothing without one).
  void Evolution();
  void UpdateObjects();
  // The card widget's tap.
  void OnShowInformation(std::shared_ptr<MstIdolCard> mst);

 protected:
  void Update() override;

 private:
  int Count() const;
  void BuildCard();
};

// "CardGetItem" (placeholder art): "cardNode", "goNew", "lv_txt", "lv_num",
// "lv_max", "gage" with the fill "imgExp", "sp_num", "goLevelUp".
engine::Template<CardGetItem> CardGetItemTemplate();
