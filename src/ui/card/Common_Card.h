#pragma once

#include <memory>

#include "engine/scene/Template.h"
#include "services/icons/RewardCardTemplate.h"
#include "ui/Rect.h"
#include "ui/card/Common_Card_Base.h"

namespace engine {
class Image;
}

// The card picture on the UI canvas (lists, popups, panels). A long-tap
// component on the widget's own node raises OnCardTap and OnCardLongTap.
class Common_Card : public Common_Card_Base {
 public:
  engine::Image* imgCard = nullptr;

  void OnLoadSprite(engine::SpritePtr sp) override;
  // The placeholder at the widget's size; the bound card and callbacks stay.
  void LoadDefaultImage();
  // Another card's picture at the widget's size, by the record when given,
  // else by id; the bound card and callbacks stay and onLoad is not called.
  void ChangeCardImage(int cardId, std::shared_ptr<MstIdolCard> mstIdolCard, bool cache);
  void OnCardTap();
  void OnCardLongTap();
  // Switches the long-tap component on the widget's node, when there is one.
  void EnableTap(bool enable);
};

// The widget's template: a node of `rect` (the picture's own size by
// default) with the picture "imgCard" over it and a long-tap component.
engine::Template<Common_Card> Common_CardTemplate(Common_Card_Base::CARDSIZE size);
engine::Template<Common_Card> Common_CardTemplate(Common_Card_Base::CARDSIZE size,
                                                  const ui::Rect& rect);
// The size a card picture of that size is drawn at (the pictures' own).
engine::Vector2 CardPictureSize(Common_Card_Base::CARDSIZE size);

// The card reward's template for RewardManager::SetReward: makes the widget
// from `tmpl` under the parent and binds it to the card, with no callbacks
// and no caching.
RewardCardTemplate Common_CardRewardTemplate(engine::Template<Common_Card> tmpl);
