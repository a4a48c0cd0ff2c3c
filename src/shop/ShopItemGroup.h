#pragma once

#include <array>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "shop/Shop.h"
#include "shop/ShopItem.h"

class MstShopHeartItemList;
class MstShopCoinList;
class MstShopCardExpUpTicketList;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// One group of plain rows of the shop tab (heart items, coins or
// card-experience tickets): it keeps the records the store sells and that
// have no banner, each as a ShopItem row.
class ShopItemGroup : public engine::Component {
 public:
  // The held count of the ticket group.
  struct HaveData {
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Text> count;
    void Initialize();
    void SetCount(int n);
  };

  engine::Ref<engine::Node> grid;
  engine::Ref<engine::Image> imgTitle;
  // Titles: 0 heart items, 1 coins, 2 tickets.
  std::array<engine::SpritePtr, 3> spTitles;
  // Badges: 0 a bonus of 10, 1 of 40, 2 of 99.
  std::array<engine::SpritePtr, 3> spBonus;
  engine::Template<ShopItem> shopItemTemplate;
  HaveData haveData;
  int countryType = 1;
  int shopType = 0;
  ShopItem::OnBuyItem onBuyItem;

  void SetShopHeart(int country, const std::shared_ptr<MstShopHeartItemList>& list,
                    ShopItem::OnBuyItem onBuy);
  void SetShopCoin(int country, const std::shared_ptr<MstShopCoinList>& list,
                   ShopItem::OnBuyItem onBuy);
  void SetShopCardTicket(int country, const std::shared_ptr<MstShopCardExpUpTicketList>& list,
                         ShopItem::OnBuyItem onBuy);
  void SetShopItem(int country, int type, ShopItem::OnBuyItem onBuy);
  void SetBonusSprite(int bonus, Shop::ShopItemData& data) const;
  void SetItemData(Shop::ShopItemData data);

 private:
  void SetTitle(int index);
  int rows_ = 0;
};

// "ShopItemGroup": the title "imgTitle" with the held count "HaveData", over
// the rows of "grid" (item0, item1, ...).
engine::Template<ShopItemGroup> ShopItemGroupTemplate();
