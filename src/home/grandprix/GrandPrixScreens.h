#pragma once

class PopupRegistry;

// Registers the grand-prix popup in the shared registry.
void RegisterGrandPrixScreens();
// The same on one registry (a test's manager).
void RegisterGrandPrixPopups(PopupRegistry& registry);
