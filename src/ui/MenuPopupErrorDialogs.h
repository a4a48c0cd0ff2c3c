#pragma once

#include "api/ApiErrorDialogService.h"

// The API pipeline's error dialog, forwarded to the loaded scene's popup
// manager (MenuPopup::ShowAPIErrorDialog); with no manager loaded nothing is
// shown. Registered at start-up.
class MenuPopupErrorDialogs : public ApiErrorDialogService {
 public:
  void ShowAPIErrorDialog(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                          std::function<void()> onClose, bool topmost) override;
};
