#pragma once

// Registers the gacha tab's panel and the popups of the tab and the draw
// scene (PopupRegistry::Shared()). Called once at start-up, from boot's list
// of screen registrations.
void RegisterGachaScreens();
