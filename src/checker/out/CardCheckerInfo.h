#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class CardView;
class Common_Card;
class MstIdolCard;

namespace OutGameChecker {

// One card's texts and picture, the picture before evolution on request,
// a zoomed view, and previous / next through the cards it was opened with.
class CardCheckerInfo : public AbstractPopup {
 public:
  engine::Ref<engine::Node> cardNode;
  engine::Template<Common_Card> prefabCommonCard;
  engine::Ref<Common_Card> common_card;
  engine::Text* txtName = nullptr;
  engine::Text* txtCardId = nullptr;
  engine::Text* txtCardGet = nullptr;
  engine::Text* txtSkillPeriod = nullptr;
  engine::Ref<engine::Node> btnBefore;
  engine::Ref<engine::Node> btnAfter;
  engine::Template<CardView> prefabCardView;
  engine::Ref<engine::Node> goDark;
  std::shared_ptr<MstIdolCard> mstIdolCard;
  std::vector<std::shared_ptr<MstIdolCard>> mstIdolCards;
  int mstIndex = -1;

  void Show(std::shared_ptr<MstIdolCard> card, std::vector<std::shared_ptr<MstIdolCard>> cards);
  void OnCardBefore();
  void OnCardAfter();
  void OnCardZoom();
  void OnCardChange(bool isNext);
  void OnClose();

 private:
  void SetCardInfo();
  void SetCardImg();
  void SetCardProfile();
};

// "CardCheckerInfo": "cardNode", "txtName", "txtCardId", "txtCardGet",
// "txtSkillPeriod", "btnBefore", "btnAfter", "btnZoom", "btnPrev",
// "btnNext", "btnClose", and "goDark" over it all, hidden.
engine::Template<CardCheckerInfo> CardCheckerInfoTemplate();

}  // namespace OutGameChecker
