#pragma once

// Fills the popup manager's slots of the account registration, transfer
// and clearing popups (PopupTemplates::Shared()); called once at start-up.
void RegisterAccountPopups();
