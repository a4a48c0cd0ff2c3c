#pragma once

// Registers the cards-and-decks popups in the popup registry
// (PopupRegistry::Shared()). None is built yet: the card-evolution popup
// (popup::CardEvolution, opened by MenuPopup::ShowCardEvolution) goes here.
// Called once at start-up, from boot's list of screen registrations.
void RegisterCollectionScreens();
