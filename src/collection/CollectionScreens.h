#pragma once

// Registers the cards-and-decks popups in the popup registry
// (PopupRegistry::Shared()): the card-evolution popup (popup::CardEvolution,
// opened by MenuPopup::ShowCardEvolution). The other card popups are made by
// their callers from their templates.
// Called once at start-up, from boot's list of screen registrations.
void RegisterCollectionScreens();
