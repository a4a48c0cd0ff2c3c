#pragma once

class PopupRegistry;

// The present box, registered at start-up from boot's list of screen
// registrations.
void RegisterPresentBoxScreens();
// The same kind on `registry` (a test's own manager).
void RegisterPresentBoxPopups(PopupRegistry& registry);
