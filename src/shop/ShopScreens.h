#pragma once

// The shop feature's screens (shop, gacha, exchange), registered at start-up
// from boot's list of screen registrations: the exchange tab's panel
// (MenuPanelRegistry::Shared()) and its popups (PopupRegistry::Shared()).
void RegisterShopScreens();
