/*
 * Combines the request with ShopListsReply, the base that holds the goods lists.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "api/protocol/ShopListsReply.h"

namespace mallowfen::protocol {

// The shop's goods lists.
class getMstShop : public Protocol, public ShopListsReply {
 public:
  getMstShop();

  // Either address can be empty after a successful reply, so test it before use.
  std::string affiliateBannerUrl;
  std::string affiliateUrl;

  using Protocol::Create;
  bool Create(int countryType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
