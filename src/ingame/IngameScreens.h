#pragma once

namespace mallowfen::daifugo {

// Registers the match screen's popups in the popup registry
// (PopupRegistry::Shared()): the matching and rejoin views. Called once at
// start-up, from boot's list of screen registrations.
void RegisterIngameScreens();

}  // namespace mallowfen::daifugo
