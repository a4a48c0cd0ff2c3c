#pragma once

#include <string>

#include "ui/PopupArgs.h"
#include "ui/PopupRegistry.h"

class AbstractPopup;

// The popups only the idol-message screens open, by kind.
namespace MessagePopups {
// Show(message, onOkCancel)
using MessageConfirm =
    PopupKind<"MessageConfirm", AbstractPopup, std::string, PopupOkCancelDelegate>;
// LoadScriptable()
using MessageExample = PopupKind<"MessageExample", AbstractPopup>;
// ShowAllMessage(message, onOk), on the top layer
using MessageAll = PopupKind<"MessageAll", AbstractPopup, std::string, PopupOkDelegate>;
}  // namespace MessagePopups
