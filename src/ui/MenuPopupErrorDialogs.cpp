/*
 * Hands an API error to the popup manager, adapting the caller's close callback, which takes no
 * argument, to the manager's, which receives an int.
 */
#include "ui/MenuPopupErrorDialogs.h"

#include <utility>

#include "ui/MenuPopup.h"

void MenuPopupErrorDialogs::ShowAPIErrorDialog(ClientBase::RESULTTYPE result,
                                               ClientBase::ProtocolPtr protocol,
                                               std::function<void()> onClose, bool topmost) {
  if (!MenuPopup::Instance()) return;
  MenuPopup::OnFinishDelegate onFinish;
  // An empty onClose leaves onFinish empty instead of wrapping a function whose call would throw.
  if (onClose) onFinish = [onClose = std::move(onClose)](int) { onClose(); };
  MenuPopup::ShowAPIErrorDialog(result, std::move(protocol), std::move(onFinish), topmost);
}
