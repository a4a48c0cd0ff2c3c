#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A store product.
class MstBillingProduct : public mallowfen::IJsonBasedObject {
 public:
  std::string productId;
  int productType = 0;  // 1 consumable, any other value subscription

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstBillingProductList : public mallowfen::JSonBasedList<MstBillingProduct> {
 public:
  MstBillingProductList() : JSonBasedList("mstBillingProductList") {}
};
