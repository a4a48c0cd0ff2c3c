#pragma once

#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
class gachaDetail;
class GachaInformationCardItem;
class GachaInformationIconItem;

// The details of one gacha group as the server sends them (title,
// contents, period, odds, goods, notes) and its featured cards or icons.
class GachaInformation : public AbstractPopup {
 public:
  enum ItemTypes {
    type_card_normal = 1,
    type_card_pickup = 2,
    type_card_ichioshi = 3,
    type_icon = 10,
  };

  engine::Text* txtTitel = nullptr;
  engine::Text* txtContens_Title = nullptr;
  engine::Text* txtContens = nullptr;
  engine::Text* txtSpan_Title = nullptr;
  engine::Text* txtSpan = nullptr;
  engine::Text* txtItem_Title = nullptr;
  engine::Text* txtProbability_Title = nullptr;
  engine::Text* txtProbability = nullptr;
  engine::Text* txtList_Title = nullptr;
  engine::Text* txtList = nullptr;
  engine::Text* txtAttention_Title = nullptr;
  engine::Text* txtAttention = nullptr;
  engine::Ref<engine::Node> cardGroup;
  engine::Ref<engine::Node> itemParent;
  engine::Template<GachaInformationCardItem> cardItem;
  engine::Template<GachaInformationIconItem> iconItem;

  std::shared_ptr<gachaDetail> detail;
  int gachaType = 0;

  void Show(std::shared_ptr<gachaDetail> detail, int gachaType);
  void OnClose();

 private:
  void SetDetail();
  void SetIconData();
  void SetCardData();
  // Lays the featured section out for `count` items of `cell` size.
  void FitItems(int count, float cellHeight);
};

// A scrolled page: "txtTitel", then "scroll/content" with the sections and
// "cardGroup" ("txtItem_Title", "itemParent"); "btnClose".
engine::Template<GachaInformation> GachaInformationTemplate();
