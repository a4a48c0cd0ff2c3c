#pragma once

// Fills the popup manager's slots of the settings menu, the options and the
// support form (PopupTemplates::Shared()); called once at start-up.
void RegisterOptionPopups();
