#pragma once

// The home hub's screens, registered at start-up from boot's list of screen
// registrations: the Home tab's panel (MenuPanelRegistry::Shared()) and the
// home hub's popups (PopupRegistry::Shared()), today the title's prologue.
void RegisterHomeScreens();
