#pragma once

#include <functional>

// Callback and argument types that popup openers hand to popups of the app
// frame and the features. They are declared here, beside the openers, so the
// popup manager can carry them without knowing the popup classes; each
// feature's popup takes them over as its own nested names.

// Popup callbacks (nested in MenuPopup under the same names).
using PopupOkDelegate = std::function<void()>;
using PopupOkCancelDelegate = std::function<void(bool ok)>;
using PopupYesNoDelegate = std::function<void(bool yes)>;
using PopupFinishDelegate = std::function<void(int ret)>;

// AccountTransferEntrance::OnFinish and AccountTransfer::OnFinish (false on a
// cancel).
using AccountTransferFinish = std::function<void(bool done)>;
// RecordHistory::OnFinish, DialogFriendInvitation::OnFinishDelegate: called
// once when the popup is done.
using PopupDoneDelegate = std::function<void()>;

// AccountTransferComp::transferType.
enum class AccountTransferType { mail = 0, line = 1, apple = 2 };
// AccountRegistrationComp::registrationType.
enum class AccountRegistrationType { mail = 0, line = 1, apple = 2 };
