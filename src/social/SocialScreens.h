#pragma once

// Registers the profile and social popups in the popup registry
// (PopupRegistry::Shared()): the title's name entry and favourite member,
// the rankings, the idol-message composer and its popups, the builder of
// the header's idol-message box, the friend menu, the invitation and the
// release confirmation, the play records, the match history and the
// intimacy rewards. Called once at start-up, from boot's list of screen
// registrations.
void RegisterSocialScreens();
