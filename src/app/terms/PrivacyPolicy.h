/*
 * Declares the privacy policy as a Terms popup with its own consent record.
 */
#pragma once

#include "app/terms/Terms.h"

// The privacy policy.
class PrivacyPolicy : public Terms {
 public:
  void TermsVersion() override;
};

engine::Template<PrivacyPolicy> PrivacyPolicyTemplate();
