/*
 * Shows a card picture on a canvas image and turns the long-tap component's events into the
 * owner's callbacks. The template builds the node, image and listeners; SetCardData in the base
 * then binds a card, and the picture comes back through OnLoadSprite. Each load started here takes
 * a new request number, which voids the answers still pending.
 */
#include "ui/card/Common_Card.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/input/UIEventLongTap.h"

void Common_Card::OnLoadSprite(engine::SpritePtr sp) {
  if (!imgCard) return;
  // Read before the move below, which leaves sp empty.
  const bool picture = sp != nullptr;
  imgCard->SetSprite(std::move(sp));
  imgCard->node().SetActive(picture);
}

void Common_Card::LoadDefaultImage() {
  // Qualified because this class's own LoadDefaultImage hides the base one. The false keeps onLoad
  // from being called.
  Common_Card_Base::LoadDefaultImage(cardSize, NewRequest(false));
}

void Common_Card::ChangeCardImage(int cardId, std::shared_ptr<MstIdolCard> mstIdolCard,
                                  bool cache) {
  if (mstIdolCard)
    LoadCardImage(mstIdolCard, cardSize, NewRequest(false), cache);
  else
    LoadCardImage(cardId, cardSize, NewRequest(false), cache);
}

void Common_Card::OnCardTap() {
  // Calls a copy, so the owner may rebind or destroy the widget inside the callback without
  // destroying the function that is running.
  if (OnClickDelegate tap = onTap) tap(mst);
}

void Common_Card::OnCardLongTap() {
  if (OnLongTapDelegate longTap = onLongTap) longTap(mst);
}

void Common_Card::EnableTap(bool enable) {
  if (auto* longTap = node().GetComponent<UIEventLongTap>()) longTap->SetEnabled(enable);
}

engine::Vector2 CardPictureSize(Common_Card_Base::CARDSIZE size) {
  switch (size) {
    case Common_Card_Base::card_middle:
      return {320, 448};
    case Common_Card_Base::card_large:
      return {640, 896};
    // Small, and also a value outside the enum. Each size doubles the one before: 160x224,
    // 320x448, 640x896.
    default:
      return {160, 224};
  }
}

engine::Template<Common_Card> Common_CardTemplate(Common_Card_Base::CARDSIZE size) {
  return Common_CardTemplate(size, ui::Rect{.size = CardPictureSize(size)});
}

engine::Template<Common_Card> Common_CardTemplate(Common_Card_Base::CARDSIZE size,
                                                  const ui::Rect& rect) {
  return {"Common_Card", [size, rect](engine::Node& root) -> Common_Card& {
            rect.ApplyTo(root.rect());
            auto& self = root.AddComponent<Common_Card>();
            self.cardSize = size;
            self.imgCard = &ui::Image(root, "imgCard", ui::Fill(), nullptr);
            self.imgCard->node().SetActive(false);  // until a picture arrives
            auto& longTap = root.AddComponent<UIEventLongTap>();
            // Capturing self by reference relies on the widget and the long-tap component sharing
            // one node.
            longTap.onClick.AddListener([&self] { self.OnCardTap(); });
            longTap.onLongtap.AddListener([&self] { self.OnCardLongTap(); });
            return self;
          }};
}

RewardCardTemplate Common_CardRewardTemplate(engine::Template<Common_Card> tmpl) {
  return [tmpl = std::move(tmpl)](engine::Node& parent,
                                  const std::shared_ptr<MstIdolCard>& card) -> bool {
    Common_Card& widget = engine::Instantiate(tmpl, parent);
    // A null card still makes a widget, which shows the placeholder.
    widget.SetCardData(card, nullptr, nullptr, nullptr, false);
    return true;
  };
}
