/*
 * Builds the registry of popup templates that popup managers start from. Shared() creates one
 * registry on its first call by running UiDialogs(), which fills the slots of the seven dialogs
 * included here and leaves the others without a builder. Features then write their own slots
 * through the reference Shared() returns, so filling has to come before a manager takes its copy.
 * SlotNames() stands apart from this path: it is a fixed list that matches the struct's fields by
 * position alone.
 */
#include "ui/PopupTemplates.h"

#include "ui/DialogBan.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/DialogMaintenance.h"
#include "ui/DialogNetError.h"
#include "ui/DialogOK.h"
#include "ui/DialogOKCancel.h"
#include "ui/DialogReview.h"

const std::array<std::string_view, 58>& PopupTemplates::SlotNames() {
  // The order must stay that of the fields in PopupTemplates, since nothing ties a name to its
  // slot but its index: DialogOK is 0, DialogReview 21, DialogDownLoadComf 36 and
  // DebugSelectorPopup 57. A new slot needs its name at the same position and a larger array size
  // here and in the header. If only the size grows, the code still compiles and the last entry is
  // an empty name.
  static const std::array<std::string_view, 58> names = {"DialogOK",
                                                         "DialogOKCancel",
                                                         "DialogNetError",
                                                         "DialogMaintenance",
                                                         "DialogBan",
                                                         "MenuMenu",
                                                         "MenuOption",
                                                         "AccountTransferEntrance",
                                                         "AccountTransfer",
                                                         "AccountTransferComp",
                                                         "AccountRegistration",
                                                         "AccountRegistrationEntrance",
                                                         "AccountRegistrationComp",
                                                         "AccountChangeName",
                                                         "Profile",
                                                         "LoginBonus",
                                                         "ComeBackLoginBonus",
                                                         "SpecialLoginBonus",
                                                         "SubscriptionLoginBonus",
                                                         "Notice",
                                                         "EventNotice",
                                                         "DialogReview",
                                                         "Ranking",
                                                         "Support",
                                                         "PresentBox",
                                                         "Mission",
                                                         "SyougouSelect",
                                                         "IconSelect",
                                                         "SyutampSelect",
                                                         "Record",
                                                         "RecordHistory",
                                                         "MatchingView",
                                                         "OchimodoriView",
                                                         "GetSyougou",
                                                         "Message",
                                                         "FriendMenu",
                                                         "DialogDownLoadComf",
                                                         "DialogFriendInvitation",
                                                         "IntimacyIncentive",
                                                         "PelmanismSmall",
                                                         "PelmanismLarge",
                                                         "Lottery",
                                                         "LotteryResult",
                                                         "Challenge",
                                                         "LockBox",
                                                         "GrandPrix",
                                                         "HighAndLow",
                                                         "SpecialEvent",
                                                         "GachaDiaInfo",
                                                         "CyalumeSelect",
"CardEvolution",
                                                         "Riyoukiyaku",
                                                         "PrivacyPolicy",
                                                         "FriendRelease",
                                                         "DialogAccountClear",
                                                         "DialogAccountClearConfirm",
                                                         "DialogAccountClearComp",
                                                         "DebugSelectorPopup"};
  return names;
}

// Returns a fresh set by value on each call, so changing the result does not touch the shared
// registry.
PopupTemplates PopupTemplates::UiDialogs() {
  PopupTemplates t;
  // Fill gets no setup here, so these slots have a builder and a null setup. The dialogs take no
  // opener values through their slot, as their PopupSlot types have no Args. Slots not named below
  // keep an empty builder and report filled() as false.
  t.DialogOK.Fill(DialogOKTemplate());
  t.DialogOKCancel.Fill(DialogOKCancelTemplate());
  t.DialogNetError.Fill(DialogNetErrorTemplate());
  t.DialogMaintenance.Fill(DialogMaintenanceTemplate());
  t.DialogBan.Fill(DialogBanTemplate());
  t.DialogReview.Fill(DialogReviewTemplate());
  t.DialogDownLoadComf.Fill(DialogDownLoadComfTemplate());
  return t;
}

PopupTemplates& PopupTemplates::Shared() {
  // Initialised once, on the first call, however early in start-up that comes; later calls return
  // the same object with whatever was filled since. The reference is mutable and the slots have no
  // lock of their own.
  static PopupTemplates shared = UiDialogs();
  return shared;
}
