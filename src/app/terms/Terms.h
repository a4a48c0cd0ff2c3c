#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace platform {
class HttpRequest;
}

// A legal text downloaded as plain text from the text server. In consent
// mode (during the title's login chain) the player agrees or disagrees and
// agreement records the version the server asked for; in view mode (the
// settings menu) it is only read and closed.
class Terms : public AbstractPopup {
 public:
  // One text view: its object and its text.
  struct TermsView {
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Text> body;
  };

  // The download gives up when no byte arrives for this long, and refuses
  // texts larger than the cap; both end in the failure dialog.
  static constexpr int kStallSeconds = 60;
  static constexpr std::uint64_t kMaxTextBytes = 1024 * 1024;
  static constexpr float kIndicatorDelay = 1.0f;

  TermsView termsViewConsent;
  TermsView termsViewConfirmation;
  engine::Ref<engine::Node> btnConsent;
  engine::Ref<engine::Node> btnDissent;
  engine::Ref<engine::Node> btnClose;
  PopupYesNoDelegate onYesNoDelegate;

  Terms();
  ~Terms() override;

  // Resets the popup, shows the buttons of the mode and starts the download
  // of `url` (nothing is loaded for an empty address).
  void ShowTerms(const std::string& url, bool consent, PopupYesNoDelegate onYesNoDelegate);

  void OnConsent();
  void OnDissent();
  void OnClose();
  void PostAnser(bool anser);

  // Records the player's consent to the version the server demands.
  virtual void TermsVersion() = 0;

  // Every ordinary space becomes a no-break space, so that lines never break
  // at a space.
  static std::string ToNoBreakSpaces(const std::string& text);
  // Only web addresses are fetched.
  static bool IsWebAddress(const std::string& url);

 protected:
  void Update() override;

 private:
  engine::Routine DownLoad(std::string url, bool consent);
  void OnDownLoadFailed();
  // Closes and answers once; later answers do nothing.
  void Answer(bool yes);

  std::unique_ptr<platform::HttpRequest> request_;
  bool answered_ = false;
  bool failed_ = false;
};

// The layout shared by both legal-text popups under `root`, nodes named as
// the fields: "termsViewConsent" and "termsViewConfirmation" (each with
// "body", a plain text), "btnConsent", "btnDissent", "btnClose".
void BuildTermsLayout(engine::Node& root, Terms& self, const char* heading);
