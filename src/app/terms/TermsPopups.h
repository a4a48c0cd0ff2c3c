#pragma once

// Fills the popup manager's two legal-text slots (start-up), so that
// MenuPopup::ShowRiyoukiyaku and MenuPopup::ShowPrivacyPolicy open them.
void RegisterTermsPopups();
