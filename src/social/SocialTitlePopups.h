#pragma once

// Fills the title's name-entry and favourite-member slots (start-up).
void RegisterSocialTitlePopups();
