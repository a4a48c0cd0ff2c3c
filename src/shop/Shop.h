#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace mallowfen {
class JSONObject;
}

// The shop tab. Its goods, as the rows and banners show them, and the
// affiliate link of the last showing.
class Shop {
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

  // The picture URL of a goods record on a store: the Japanese one on
  // store 1, the foreign one elsewhere.
  static const std::string& ImageUrlOf(int countryType, const std::string& jpImageUrl,
                                       const std::string& fcImageUrl) {
    return countryType == 1 ? jpImageUrl : fcImageUrl;
  }
};
