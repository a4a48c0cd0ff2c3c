#pragma once

// The exchange tab's panel and the exchange's popups (goods list and the two
// confirmations); called by RegisterShopScreens.
void RegisterExchangeScreens();
