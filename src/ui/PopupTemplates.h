#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/Template.h"
#include "ui/PopupArgs.h"

class AbstractPopup;
class MatchingViewBase;
class OchimodoriViewBase;
class DialogOK;
class DialogOKCancel;
class DialogNetError;
class DialogMaintenance;
class DialogBan;
class DialogReview;
class DialogDownLoadComf;
class Intimacy;
class InviteFriend;

// One template slot of the popup manager: the popup's template and, where
// the opener hands values over, the setup that gives them to the popup (the
// call the opener makes on it, e.g. `Profile::SetData()`). A slot whose
// template has no builder is empty: its opener opens nothing and calls
// nothing.
template <class T, class... Args>
struct PopupSlot {
  engine::Template<T> tmpl;
  std::function<void(T&, Args...)> setup;

  bool filled() const { return static_cast<bool>(tmpl.build); }
  // Fills the slot with a template of a popup class U derived from T (the
  // feature's own class) and its setup.
  template <class U>
  void Fill(engine::Template<U> t,
            std::type_identity_t<std::function<void(U&, Args...)>> s = nullptr) {
    tmpl.name = t.name;
    tmpl.build = [b = std::move(t.build)](engine::Node& root) -> T& { return b(root); };
    if (s) {
      setup = [s = std::move(s)](T& popup, Args... args) {
        s(static_cast<U&>(popup), std::forward<Args>(args)...);
      };
    } else {
      setup = nullptr;
    }
  }
};

// The templates the popup manager opens through its openers, one per popup
// class, in the manager's slot order. The dialogs of src/ui are filled here;
// every other slot is filled at start-up by the feature that owns the popup,
// from its own folder (src/ui includes no feature). The account-clear slots
// may stay empty: their openers test for that.
struct PopupTemplates {
  PopupSlot<::DialogOK> DialogOK;
  PopupSlot<::DialogOKCancel> DialogOKCancel;
  PopupSlot<::DialogNetError> DialogNetError;
  PopupSlot<::DialogMaintenance> DialogMaintenance;
  PopupSlot<::DialogBan> DialogBan;
  PopupSlot<AbstractPopup> MenuMenu;
  PopupSlot<AbstractPopup> MenuOption;
  PopupSlot<AbstractPopup, AccountTransferFinish> AccountTransferEntrance;  // ShowTransferEntrance
  PopupSlot<AbstractPopup, AccountTransferFinish> AccountTransfer;          // Show
  PopupSlot<AbstractPopup, AccountTransferType> AccountTransferComp;        // ShowTransferComp
  PopupSlot<AbstractPopup> AccountRegistration;
  PopupSlot<AbstractPopup> AccountRegistrationEntrance;  // ShowEntrance
  PopupSlot<AbstractPopup, AccountRegistrationType, bool, PopupOkCancelDelegate>
      AccountRegistrationComp;  // ShowComp
  PopupSlot<AbstractPopup> AccountChangeName;
  PopupSlot<AbstractPopup> Profile;  // SetData
  PopupSlot<AbstractPopup> LoginBonus;
  PopupSlot<AbstractPopup> ComeBackLoginBonus;
  PopupSlot<AbstractPopup> SpecialLoginBonus;
  PopupSlot<AbstractPopup> SubscriptionLoginBonus;
  PopupSlot<AbstractPopup> Notice;
  PopupSlot<AbstractPopup> EventNotice;
  PopupSlot<::DialogReview> DialogReview;
  PopupSlot<AbstractPopup> Ranking;
  PopupSlot<AbstractPopup> Support;
  PopupSlot<AbstractPopup> PresentBox;
  PopupSlot<AbstractPopup> Mission;
  PopupSlot<AbstractPopup> SyougouSelect;
  PopupSlot<AbstractPopup> IconSelect;
  PopupSlot<AbstractPopup> SyutampSelect;
  PopupSlot<AbstractPopup> Record;
  PopupSlot<AbstractPopup, PopupDoneDelegate> RecordHistory;  // Show(onFinish)
  PopupSlot<MatchingViewBase> MatchingView;                   // ShowMatching, not stacked
  PopupSlot<OchimodoriViewBase> OchimodoriView;               // ShowOchimodori, stacked
  PopupSlot<AbstractPopup, PopupOkDelegate> GetSyougou;       // Show(onOK)
  PopupSlot<AbstractPopup> Message;                           // Show
  PopupSlot<AbstractPopup> FriendMenu;
  PopupSlot<::DialogDownLoadComf> DialogDownLoadComf;
  PopupSlot<AbstractPopup, std::shared_ptr<InviteFriend>, PopupDoneDelegate>
      DialogFriendInvitation;  // Show(friend, onFinish)
  PopupSlot<AbstractPopup, std::shared_ptr<Intimacy>, int>
      IntimacyIncentive;  // ShowIntimacyIncentive(intimacy, memberId)
  PopupSlot<AbstractPopup> PelmanismSmall;
  PopupSlot<AbstractPopup> PelmanismLarge;
  PopupSlot<AbstractPopup> Lottery;
  PopupSlot<AbstractPopup> LotteryResult;
  PopupSlot<AbstractPopup> Challenge;
  PopupSlot<AbstractPopup> LockBox;
  PopupSlot<AbstractPopup> GrandPrix;
  PopupSlot<AbstractPopup> HighAndLow;
  PopupSlot<AbstractPopup> SpecialEvent;
  PopupSlot<AbstractPopup> GachaDiaInfo;
  PopupSlot<AbstractPopup> CyalumeSelect;
  // Show(befCardId, aftCradId, onFinish); made under the manager's own
  // object, not stacked, destroyed by its opener after onFinish.
  PopupSlot<AbstractPopup, int, int, PopupDoneDelegate> CardEvolution;
  PopupSlot<AbstractPopup, std::string, bool, PopupYesNoDelegate> Riyoukiyaku;    // ShowTerms
  PopupSlot<AbstractPopup, std::string, bool, PopupYesNoDelegate> PrivacyPolicy;  // ShowTerms
  PopupSlot<AbstractPopup, std::string, PopupOkCancelDelegate> FriendRelease;     // Show
  PopupSlot<AbstractPopup, PopupOkCancelDelegate> DialogAccountClear;
  PopupSlot<AbstractPopup, PopupOkCancelDelegate> DialogAccountClearConfirm;
  PopupSlot<AbstractPopup, PopupOkDelegate> DialogAccountClearComp;
  PopupSlot<AbstractPopup> DebugSelectorPopup;

  // The slots' names in slot order.
  static const std::array<std::string_view, 58>& SlotNames();

  // The registry every new popup manager copies: the dialogs of src/ui, plus
  // whatever the features filled at start-up.
  static PopupTemplates& Shared();
  // Only the dialogs of src/ui (what Shared starts as).
  static PopupTemplates UiDialogs();
};
