#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// The account-ban dialog with the server's message; its support button
// composes a mail to the support address.
class DialogBan : public AbstractPopup {
 public:
  static constexpr const char* kSupportSubject = "duz【アカウント状況に関して】";

  engine::Ref<engine::Text> txtMessage;

  void Show(const std::string& msg);
  // Button sound, Close, the title.
  void OnOk();
  // Button sound, Close, then the support mail (no return to the title).
  void OnSupport();

  // The support mail's body for the account shown.
  static std::string SupportMailBody();

 private:
  bool answered_ = false;
};

// Nodes "txtMessage", "btnOK", "btnSupport".
engine::Template<DialogBan> DialogBanTemplate();
