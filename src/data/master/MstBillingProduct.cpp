/*
 * Reads a store product from JSON and compiles its list's template code; null input returns false
 * and changes nothing.
 */
#include "data/master/MstBillingProduct.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstBillingProduct>;

bool MstBillingProduct::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  productId = mstjson::Str(json, "productId");
  productType = mstjson::Int(json, "productType");
  return true;
}
