#pragma once

class PopupRegistry;

// Registers the lottery's ticket and result popups in the shared registry.
void RegisterLotteryScreens();
// The same on one registry (a test's manager).
void RegisterLotteryPopups(PopupRegistry& registry);
