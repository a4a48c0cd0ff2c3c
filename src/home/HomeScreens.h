#pragma once

// Registers the home hub's popups in the popup registry
// (PopupRegistry::Shared()): today the title's prologue. Called once at
// start-up, from boot's list of screen registrations.
void RegisterHomeScreens();
