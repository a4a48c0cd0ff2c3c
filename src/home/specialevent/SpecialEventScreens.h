#pragma once

class PopupRegistry;

// Registers the special event's popup in the shared registry.
void RegisterSpecialEventScreens();
// The same on one registry (a test's manager).
void RegisterSpecialEventPopups(PopupRegistry& registry);
