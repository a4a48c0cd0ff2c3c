#pragma once

#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "shop/Shop.h"

namespace engine {
class Image;
class LayoutElement;
class Node;
class Text;
}  // namespace engine

// One picture banner of the shop tab: the affiliate link, a GBT watch, a
// heart item, coin pack or subscription that has a picture for the store.
class ShopBannerItem : public engine::Component {
 public:
  using OnBuyItem = std::function<void(Shop::ShopItemData item)>;

  // The widest a banner is drawn: the frame's width less the tab's margins
  // (a wider picture is scaled down, its aspect kept).
  static constexpr float kMaxWidth = 600;

  engine::Ref<engine::Image> banner;
  engine::Ref<engine::Image> imgMask;
  engine::Ref<engine::Text> txtMsg;
  Shop::ShopItemData item;
  OnBuyItem onBuyItem;

  void SetBannerItemData(Shop::ShopItemData data, OnBuyItem onBuy);
  // The downloaded picture; none is ignored.
  void SetImage(engine::SpritePtr picture);
  // The banner's button: only a buyable item (dispType 1) reaches the tab,
  // which plays the sound.
  void OnBuy();
};

// "ShopBannerItem": the button "banner" with the overlay "imgMask" and the
// text "txtMsg" over it.
engine::Template<ShopBannerItem> ShopBannerItemTemplate();
