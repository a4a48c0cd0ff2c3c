#pragma once

class PopupRegistry;

// The login-bonus sheets (daily, subscription, come-back, special and
// birthday), registered at start-up from boot's list of screen registrations.
void RegisterLoginBonusScreens();
// The same kinds on `registry` (a test's own manager).
void RegisterLoginBonusPopups(PopupRegistry& registry);
