#pragma once

namespace mallowfen::daifugo {

// Puts the matching and rejoin views' templates into the popup manager's
// shared registry (PopupTemplates::Shared()); called once at start-up.
void RegisterIngamePopups();

}  // namespace mallowfen::daifugo
