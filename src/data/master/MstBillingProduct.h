/*
 * Pairs a store product id with its type, in a list that MasterData registers.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A store product.
class MstBillingProduct : public mallowfen::IJsonBasedObject {
 public:
  // Becomes the key of the map that MasterData::GetProductList builds, where a later record with
  // the same id is ignored.
  std::string productId;
  int productType = 0;  // 1 consumable, any other value subscription

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstBillingProduct>;
class MstBillingProductList : public mallowfen::JSonBasedList<MstBillingProduct> {
 public:
  MstBillingProductList() : JSonBasedList("mstBillingProductList") {}
};
