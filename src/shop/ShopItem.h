#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "shop/Shop.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of a shop group: icon, name, price and the bonus badge; a tap
// hands the item to the tab.
class ShopItem : public engine::Component {
 public:
  using OnBuyItem = std::function<void(Shop::ShopItemData item)>;

  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> txtTitle;
  std::vector<engine::Ref<engine::Text>> txtPrices;
  engine::Ref<engine::Image> imgBonus;
  Shop::ShopItemData item;
  OnBuyItem onBuyItem;

  // countryType is not used: the item carries what the row shows.
  void SetItemData(Shop::ShopItemData data, int countryType, OnBuyItem onBuy);
  // The row's button.
  void OnBuy();

  // The built-in icon of "iconItem" for a kind: "icon_heart_{0:D2}",
  // "icon_coin_{0:D2}" or "icon_gticket_{0}_{1:D2}" with goodsId modulo 10;
  // empty for other kinds.
  static std::string IconName(int shopType, int goodsId, int ticketId);
};

// "ShopItem": "btnBuy" over the row with "imgIcon", "imgBonus", "txtTitle"
// and the price "txtPrice".
engine::Template<ShopItem> ShopItemTemplate();
