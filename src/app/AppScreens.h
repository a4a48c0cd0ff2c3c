#pragma once

// Registers the app frame's popups (terms, account, option and support) in
// the popup registry (PopupRegistry::Shared()). Called once at start-up,
// from boot's list of screen registrations.
void RegisterAppScreens();
