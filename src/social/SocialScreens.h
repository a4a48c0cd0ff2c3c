#pragma once

// Registers the profile and social popups in the popup registry
// (PopupRegistry::Shared()): today the title's name entry and favourite
// member. Called once at start-up, from boot's list of screen registrations.
void RegisterSocialScreens();
