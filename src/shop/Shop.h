#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "services/purchase/PurchaseManager.h"
#include "ui/PopupArgs.h"

class MstShopCoinList;
class MstShopHeartItemList;
class MstShopCardExpUpTicketList;
class MstShopGbtItemList;
class MstShopSubscriptionItemList;
class ShopBannerItem;
class ShopItemGroup;
namespace mallowfen::protocol {
class getMstShop;
}

// The shop tab. Each showing asks the server for the goods of the store
// country (after the age bracket on the Japanese store), keeps the goods the
// store offers, priced with its own texts, and lays them out as picture
// banners and three groups of rows; a tap checks the holding limits and the
// spending limit, then buys through PurchaseManager. It also sells and
// restores the subscription, opens the affiliate page and the statutory
// notices.
class Shop : public engine::Component, public ShopPanel {
 public:
  // One goods item as the tab shows it.
  struct ShopItemData {
    int goodsId = 0;
    std::string productId;
    std::string goodsName;
    // The store product's localized price text (never the master's number).
    std::string price;
    int distCnt = 0;
    // The bonus badge of a row; none without one.
    engine::SpritePtr bonusPctg;
    int ticketId = 0;
    std::string imageUrl;
    // 1: can be bought; any other value masks the banner and ignores taps.
    int dispType = 0;
    std::string msg;
    bool isDispBuyButton = false;
    bool isDispRestoreButton = false;
    std::string limitDtMessage;
    int shopType = 0;
  };

  // The affiliate banner's picture and the page it opens.
  struct Affiliate {
    std::string banner;
    std::string url;
    void SetAffiliate(std::string b, std::string u) {
      banner = std::move(b);
      url = std::move(u);
    }
  };

  // Holding limits: the held count plus a purchase may equal them.
  static constexpr std::int64_t kMaxHeartItem = 9999;
  static constexpr std::int64_t kMaxCoin = 999999999;
  static constexpr std::int64_t kMaxTicket = 9999;

  // The picture URL of a goods record on a store: the Japanese one on
  // store 1, the foreign one elsewhere.
  static const std::string& ImageUrlOf(int countryType, const std::string& jpImageUrl,
                                       const std::string& fcImageUrl) {
    return countryType == 1 ? jpImageUrl : fcImageUrl;
  }

  engine::Ref<engine::Node> content;
  engine::Template<ShopBannerItem> bannerTemplate;
  engine::Template<ShopItemGroup> groupTemplate;
  std::vector<engine::Ref<ShopBannerItem>> lstBannerItems;
  std::vector<engine::Ref<ShopItemGroup>> shopItemGroups;
  std::shared_ptr<MstShopCoinList> mstShopCoinList;
  std::shared_ptr<MstShopHeartItemList> mstShopHeartItemList;
  std::shared_ptr<MstShopCardExpUpTicketList> mstShopCardExpUpTicketList;
  std::shared_ptr<MstShopGbtItemList> mstShopGbtItemList;
  std::shared_ptr<MstShopSubscriptionItemList> mstShopSubscriptionItemList;
  int countryType = 1;
  std::optional<ShopItemData> buyItemData;
  Affiliate affiliate;

  // ShopPanel: the menu scene switches the tab on and off.
  void ShowShop(bool active) override;
  void ShowAgeConfirmationSelect();
  void GetMstShop();
  void ShowShopGroup();
  // The banner items in the order they are made (affiliate, GBT watches,
  // heart items, coin packs, subscription items).
  std::vector<ShopItemData> SetBannerData() const;
  void ShopHeart();
  void ShopCoin();
  void ShopCardExpTicket();

  void OnBuyItem(ShopItemData item);
  void BuyHeart(const ShopItemData& item);
  void BuyCoin(const ShopItemData& item);
  void BuyTicket(const ShopItemData& item);
  void BuyGbtItem(const ShopItemData& item);
  void BuySubscription(const ShopItemData& item);
  void BuyAffilate();
  // True when count ≤ max (the purchase may go on); otherwise the holding
  // limit's message and false.
  bool IsCountOver(std::int64_t count, std::int64_t max);
  void OnPurchase(const ShopItemData& item);
  void OnResultAPI(PurchaseManager::PurchaseResult purchaseResult, ClientBase::RESULTTYPE result,
                   ClientBase::ProtocolPtr protocol);
  void OnRestore(int goodsId);
  // The restore's report (its reply the `purchase` of the restored receipt).
  void OnRestoreResult(PurchaseManager::RestoreResult restoreResult, ClientBase::RESULTTYPE result,
                       ClientBase::ProtocolPtr protocol, int goodsId);
  void CompRestor(bool success, PopupOkDelegate onOk);
  void CompSubscription(bool cancel, PopupOkDelegate onOk);
  void OnTokutei();
  void OnSkin();

 private:
  void OnMstShop(ClientBase::RESULTTYPE result,
                 std::shared_ptr<mallowfen::protocol::getMstShop> message);
  // Destroys the built banners and groups.
  void ClearContent();
  // Takes the five goods lists of a reply that carries them.
  void TakeLists(const ClientBase::ProtocolPtr& protocol);
  // The validity popup of the subscription goodsId in the current lists.
  void ShowPeriodOf(int goodsId);
  engine::Routine DownloadImage(std::vector<engine::Ref<ShopBannerItem>> banners);

  engine::Routine download_;
};

// "Shop": the scrolled "scroll/content" (banners "banner0", ..., then the
// groups "groupHeart", "groupCoin", "groupTicket"), the notice buttons
// "btnTokutei" and "btnShikin".
engine::Template<Shop> ShopTemplate();
