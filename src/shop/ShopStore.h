#pragma once

#include <string>

// The store product the shop sells a goods record as: the first product of
// PurchaseManager::purchaseDatas whose id equals productId exactly; its
// localized price text through `price`. False when the store has none (or
// the pipeline does not exist).
bool FindStorePrice(const std::string& productId, std::string& price);
