#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class Common_Card;
class MstIdolCard;
class userIdolCard;

namespace engine {
class Node;
class Text;
}  // namespace engine

// One slot of a card deck: the card picture, its level (or the MAX badge at
// the card's maximum level), its special-attack percentage, its grand-prix
// percentage, the favourite frame, the home-card lock and an experience
// gauge. The derived cells decide what a tap or a long press does; the
// panels read and write mstCard and userCard.
class CardDeckItemBase : public engine::Component {
 public:
  enum DeckShowType { Type_UI = 0, Type_Result = 1, Type_GP = 2 };

  engine::Ref<engine::Node> cardNode;               // anchor of the card picture
  engine::Template<Common_Card> prefabCommon_Card;  // the picture widget's template
  engine::Ref<Common_Card> common_card;             // the widget made under cardNode
  engine::Ref<engine::Node> goOshiFrame;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Node> goMax;
  engine::Ref<engine::Text> txtPctg;
  engine::Ref<engine::Text> txtGP;
  engine::Ref<engine::Node> goGage;      // may be absent
  engine::Ref<engine::Node> goLock;      // may be absent
  std::shared_ptr<MstIdolCard> mstCard;  // none for an empty slot
  std::shared_ptr<userIdolCard> userCard;
  DeckShowType showType = Type_UI;

  // Draws the cell in that show type: the picture (made again, the earlier
  // one destroyed), level and percentage from userCard, the type's parts.
  void SetCardImg(DeckShowType type);
  // The level in digits below the master's maximum, else the MAX badge; the
  // percentage (hundredths of a percent) with one decimal, rounded half up,
  // and "％" when above 0, else "ー".
  void ChangeLevelUpText(int level, int suicidePctgNum);
  void SetDeckTypeUI();
  void ActiveOshiFrame(bool active);
  void ActiveLockIcon(bool active);

 protected:
  // Hides the lock icon and the grand-prix text of a new cell.
  void Awake() override;

  virtual void OnSelectCard(std::shared_ptr<MstIdolCard> mst) = 0;
  virtual void OnLoadCardImage() = 0;
  virtual void OnLongTapCard(std::shared_ptr<MstIdolCard> mst) = 0;
};
