#pragma once

class PopupRegistry;

// Registers the community challenge's popup in the shared registry.
void RegisterChallengeScreens();
// The same on one registry (a test's manager).
void RegisterChallengePopups(PopupRegistry& registry);
