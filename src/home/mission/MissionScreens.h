#pragma once

class PopupRegistry;

// The missions, registered at start-up from boot's list of screen
// registrations.
void RegisterMissionScreens();
// The same kind on `registry` (a test's own manager).
void RegisterMissionPopups(PopupRegistry& registry);
