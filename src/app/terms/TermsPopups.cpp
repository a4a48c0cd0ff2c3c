/*
 * Fills the two legal-text slots with a template and an opener each. The openers pass address,
 * mode and callback on to ShowTerms, which both popups inherit from Terms, so one shared lambda
 * serves both.
 */
#include "app/terms/TermsPopups.h"

#include <string>
#include <utility>

#include "app/terms/PrivacyPolicy.h"
#include "app/terms/Riyoukiyaku.h"
#include "ui/PopupTemplates.h"

void RegisterTermsPopups() {
  PopupTemplates& slots = PopupTemplates::Shared();
  // The openers keep a copy of this lambda, since they can run after this function has returned.
  auto show = [](Terms& popup, std::string url, bool consent, PopupYesNoDelegate onYesNo) {
    popup.ShowTerms(url, consent, std::move(onYesNo));
  };
  slots.Riyoukiyaku.Fill(RiyoukiyakuTemplate(), [show](Riyoukiyaku& p, std::string url,
                                                       bool consent, PopupYesNoDelegate cb) {
    show(p, std::move(url), consent, std::move(cb));
  });
  slots.PrivacyPolicy.Fill(PrivacyPolicyTemplate(), [show](PrivacyPolicy& p, std::string url,
                                                           bool consent, PopupYesNoDelegate cb) {
    show(p, std::move(url), consent, std::move(cb));
  });
}
