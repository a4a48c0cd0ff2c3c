#pragma once

#include "app/terms/Terms.h"

// The terms of use.
class Riyoukiyaku : public Terms {
 public:
  // Agreement stores the demanded version (when there is one), saves the
  // login state and clears the request for consent.
  void TermsVersion() override;
};

engine::Template<Riyoukiyaku> RiyoukiyakuTemplate();
