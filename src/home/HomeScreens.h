#pragma once

// The home hub's screens, registered at start-up: the Home tab's panel.
void RegisterHomeScreens();
