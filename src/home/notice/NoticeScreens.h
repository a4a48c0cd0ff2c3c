#pragma once

class PopupRegistry;

// The notice and event-notice popups (list and single detail), registered
// at start-up from boot's list of screen registrations.
void RegisterNoticeScreens();
// The same kinds on `registry` (a test's own manager).
void RegisterNoticePopups(PopupRegistry& registry);
