#pragma once

// The shop feature's screens (shop, gacha, exchange), registered at start-up
// from boot's list of screen registrations: each sub-folder's tab panel
// (MenuPanelRegistry::Shared()) and popups (PopupRegistry::Shared()).
void RegisterShopScreens();
