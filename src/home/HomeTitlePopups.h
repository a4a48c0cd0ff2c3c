#pragma once

// Fills the title's prologue slot (start-up).
void RegisterHomeTitlePopups();
