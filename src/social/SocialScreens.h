#pragma once

// Registers the profile and social popups in the popup registry
// (PopupRegistry::Shared()): the title's name entry and favourite
// member, the friend menu, the invitation and the release confirmation. Called once at start-up,
// from boot's list of screen registrations.
void RegisterSocialScreens();
