#pragma once

// Registers the shop tab's popups (and, once built, its panel) at start-up.
void RegisterShopScreens();
