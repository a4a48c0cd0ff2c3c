/*
 * Finds a product's price by scanning the purchase manager's list in order; on false, `price`
 * keeps what the caller had.
 */
#include "shop/ShopStore.h"

#include "services/purchase/PurchaseManager.h"

bool FindStorePrice(const std::string& productId, std::string& price) {
  PurchaseManager* manager = PurchaseManager::Instance();
  if (!manager) return false;
  for (const PurchaseManager::PurchaseData& product : manager->purchaseDatas()) {
    if (product.productId != productId) continue;
    price = product.price;
    return true;
  }
  return false;
}
