#pragma once

#include <functional>

#include "api/ClientBase.h"

// What the API pipeline needs of the popup layer: the API error dialog,
// opened after a keep-alive whose reply wiped the account. Implemented by the
// popup stack (MenuPopup), which lends itself with Register (a slot of
// engine::ServiceSlot) at start-up; with none registered
// nothing is shown.
class ApiErrorDialogService {
 public:
  virtual ~ApiErrorDialogService() = default;

  virtual void ShowAPIErrorDialog(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                                  std::function<void()> onClose, bool topmost) = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static ApiErrorDialogService* Instance();
  static void Register(ApiErrorDialogService* service);
};
