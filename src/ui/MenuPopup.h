#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Template.h"
#include "foundation/Debug.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

namespace mallowfen::protocol {
class registerReview;
}
class DialogNetError;
class MatchingViewBase;
class OchimodoriViewBase;
class DialogMaintenance;
class Intimacy;
class InviteFriend;
class userPresentBoxList;
class userFriendPresentBoxList;
class idol13thGen;
class lotteryInfo;
class gpInfo;
class minChalleInfo;
class highLowInfo;
class lockBoxInfo;
class pictureCardList;

// Where an opener puts the popup it makes.
enum class PopupPlace {
  stacked,    // on the stack, over the current top, which it hides
  topLayer,   // under the top layer: above the stack, not on it
  unstacked,  // under the manager's own object, not on the stack; its owner destroys it
};

// The popup manager of the loaded scene (`MenuPopup::Instance()`): the stack
// of open popups, of which only the top one is visible, the dark overlay
// shown while any popup is stacked, the top layer for dialogs that stay above
// the stack without joining it, and the openers of the popups it holds
// templates for. Every scene that opens popups carries one (the popup-layer
// template, PopupLayer.h).
//
// The openers are static: each works on the loaded manager and does nothing
// when no manager is loaded. Each is one call to Open<K> (ui/PopupKinds.h
// names the kinds) with the opener's placement and arguments; the popups
// themselves are registered by the features (PopupRegistry.h).
class MenuPopup : public engine::SceneSingleton<MenuPopup> {
 public:
  using OnOkDelegate = PopupOkDelegate;
  using OnOkCancelDelegate = PopupOkCancelDelegate;
  using OnYesNoDelegate = PopupYesNoDelegate;
  using OnFinishDelegate = PopupFinishDelegate;

  // Fields in the game's order.
  engine::Ref<engine::Node> toplayer;
  engine::Ref<engine::Node> dark;
  std::vector<engine::Ref<AbstractPopup>> goStack;  // bottom first
  // Set by the home screen's start-up dialog queue while one of its dialogs
  // is open; cleared by the finish callbacks the openers attach.
  bool isShowDispDialog = false;
  // A copy of PopupRegistry::Shared() taken when the manager is made.
  PopupRegistry templates;

  MenuPopup();

  engine::Node* TopLayer() const { return toplayer.get(); }

  // Makes a popup from `tmpl` under `parent` (the manager's own object when
  // nullptr) and, when that parent is the manager, stacks it over the current
  // top, which it hides. nullptr when nothing could be made.
  // `what` names it in the log when it cannot be made (the template's name
  // when empty).
  template <class T>
  T* AddChild(engine::Node* parent, const engine::Template<T>& tmpl, std::string_view what = {});
  // Destroys the popup and takes it off the stack; the popup then on top is
  // shown again (also when the closed one was not the top).
  void Close(AbstractPopup* child);
  // Destroys every stacked popup, bottom first, without running their Close
  // or any callback. Top-layer popups stay.
  void CloseAll();
  void Show();
  void Hide();

  // --- Openers of the common dialogs
  // `plainText`: the text is shown as it stands (it carries a player's name
  // or another text from outside), never read as rich text.
  static void ShowDialogOK(const std::string& title, const std::string& text, OnOkDelegate onOK,
                           bool topmost, bool plainText = false);
  static void ShowDialogOKCancel(const std::string& title, const std::string& text,
                                 OnOkCancelDelegate onOkCancel, bool topmost);
  static void ShowAPIErrorDialog(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                                 OnFinishDelegate onFinish, bool topmost);
  static DialogNetError* ShowAPIErrorDialog(bool topmost);
  static void ShowMaintenanceDialog();
  static DialogMaintenance* AddMaintenanceDialog();
  static void ShowBanErrorDialog(const std::string& msg);
  static void ShowDialogDownLoadComf(long long size, OnOkCancelDelegate onOkCancel);
  static void ShowReflectDialog();
  static void ShowReviwe();
  static void SendRegisterReview(bool b);

  // --- App frame: menu, settings, legal texts, accounts
  static void ShowMenu();
  static void ShowOption();
  static void ShowHelp();
  static void ShowSupport();
  static void ShowRiyoukiyaku(bool consent, OnYesNoDelegate onYesNoDelegate);
  static void ShowPrivacyPolicy(bool consent, OnYesNoDelegate onYesNoDelegate);
  static void ShowAccountTransferEntrance(AccountTransferFinish onFinish);
  static void ShowAccountTransfer(AccountTransferFinish onFinish);
  static void ShowAccountTransferComp(AccountTransferType type);
  static void ShowAccountRegistration();
  static void ShowAccountRegistrationEntrance();
  static void ShowAccountRegistrationComp(AccountRegistrationType type, bool unResgist,
                                          OnOkCancelDelegate onOkCancel);
  static void ShowAccountChangeName();
  static void ShowDialogAccountClear(OnOkCancelDelegate onOkCancel);
  static void ShowDialogAccountClearConfirm(OnOkCancelDelegate onOkCancel);
  static void ShowDialogAccountClearComp(OnOkDelegate onOk);

  // --- Home hub. Under the start-up dialog flag the login-bonus and notice
  // openers mark the popup they open (see MarkDispDialog); one that opens
  // nothing releases the flag at once.
  static void ShowNotice();
  static void ShowLoginBonus();
  static void ShowComeBackLoginBonus();
  static void ShowSubscriptionLoginBonus();
  // The campaign and birthday sheets from entry `index` of their list, each
  // close opening the next entry a frame later; the queue is released after
  // the last one (at once when there is nothing to show).
  static void ShowBirthDayLoginBonus(int index);
  static void ShowSpecialLoginBonus(int index);
  static void ShowEvent();
  // One notice (event notice) in the popup's single-detail mode.
  static void ShowNoticeDetail(const std::string& title, const std::string& body,
                               const std::string& imgUrl, const std::string& dispDt);
  static void ShowEventDetail(const std::string& title, const std::string& body,
                              const std::string& imgUrl, const std::string& dispDt);
  static void ShowPresentBox(std::shared_ptr<userPresentBoxList> userPresentBoxList,
                             std::shared_ptr<userFriendPresentBoxList> userFriendPresentBoxList,
                             bool isChecke);
  static void ShowMission();
  static void ShowSpecialEvent(std::shared_ptr<idol13thGen> event);
  static void ShowLottery(std::shared_ptr<lotteryInfo> info);
  static void ShowLotteryResult(std::shared_ptr<lotteryInfo> info);
  static void ShowGrandPrix(std::shared_ptr<gpInfo> info);
  static void ShowChallenge(std::shared_ptr<minChalleInfo> info);
  // The minigames, each stacked with the state the server sent.
  static void ShowHighAndLow(std::shared_ptr<highLowInfo> info);
  static void ShowLockBox(std::shared_ptr<lockBoxInfo> info);
  static void ShowPelmanismSmall(int remainDayCnt, int noticeId, int remainOpenCnt,
                                 std::shared_ptr<pictureCardList> list);
  static void ShowPelmanismLarge(int remainDayCnt, int noticeId, int remainOpenCnt,
                                 std::shared_ptr<pictureCardList> list);

  // --- Collection, shop, profile and social
  static void ShowSyutampSelect();
  static void ShowCyalumeSelect();
  static void ShowGachaDiaInfo();
  static void ShowProfile();
  static void ShowRanking();
  static void ShowSyougouSelect();
  static void ShowIconSelect();
  static void ShowRecord();
  static void ShowRecordHistory(PopupDoneDelegate onFinish);
  static void ShowGetSyougou();
  static void ShowMessage();
  static void ShowFriendMenu();
  static void ShowDialogFriendInvitation(std::shared_ptr<InviteFriend> friendInfo);
  static void ShowIntimacyIncentive(std::shared_ptr<Intimacy> intimacy, int memberId);
  static void ShowFriendRelease(const std::string& playerName, OnOkCancelDelegate onOkCancel);
  static AbstractPopup* ShowDebugSelectorPopup();
  // The card-evolution popup, made under the manager's own object (not
  // stacked) and shown; once it has called onFinish it is destroyed.
  // nullptr when the kind is not registered (or has no setup) or there is
  // no manager: nothing opens and onFinish is not called, so the caller goes
  // on by itself.
  static AbstractPopup* ShowCardEvolution(int befCardId, int aftCradId, PopupDoneDelegate onFinish);

  // --- Online match views, opened by the match-server connection's screens.
  // The matching view is made under the manager's own object without
  // joining the stack (CloseAll leaves it; its owner destroys it); the
  // rejoin view is stacked. The caller then calls Show; nullptr when the
  // kind is not registered or there is no manager.
  static MatchingViewBase* ShowMatching();
  static OchimodoriViewBase* ShowOchimodori();

  // --- Opening a registered popup (the openers above, and features' own)
  // Makes the popup of kind K on the loaded manager at `place` and hands
  // `args` to its setup. nullptr, with nothing called, when there is no
  // manager, K is not registered on it, or its template throws (both logged
  // with K's name).
  template <class K, class... A>
  requires OpensWith<K, A...>
  static typename K::Popup* Open(PopupPlace place, A&&... args);
  // The same from an entry the caller holds (a screen's own template field,
  // e.g. the title's `prefabPlayerNameInput`): an empty entry is logged and
  // opens nothing.
  template <class K, class... A>
  requires OpensWith<K, A...>
  typename K::Popup* OpenEntry(const PopupEntry<K>& entry, PopupPlace place, A&&... args);
  // K's entry on this manager; nullptr, logged, when K is not registered.
  template <class K>
  const PopupEntry<K>* EntryOf() const;

  // Makes a popup from `tmpl` at `place` (AddChild for the stack and the top
  // layer; unstacked: under the manager's own object, no layer copy, no
  // re-activation), `what` as in AddChild.
  template <class T>
  T* AddPlaced(const engine::Template<T>& tmpl, PopupPlace place, std::string_view what = {});
  // Openers under the start-up dialog flag mark the popup they opened, so
  // that CloseAll, which runs no callback, can clear the flag when it
  // destroys that popup.
  void MarkDispDialog(AbstractPopup* popup) {
    dispDialog_ = popup;
    dispDialogMarked_ = popup != nullptr;
    chainHeld_ = false;
  }
  // A chain of sheets keeps the flag between the close of one sheet and the
  // opening of the next (a frame later); CloseAll in between ends it.
  void HoldDispDialog() {
    dispDialog_.reset();
    dispDialogMarked_ = false;
    chainHeld_ = isShowDispDialog;
  }
  bool HoldsDispDialog() const { return isShowDispDialog && chainHeld_; }
  // The marked popup is still open.
  bool HasDispDialog() const { return static_cast<bool>(dispDialog_); }
  // A popup was marked and is gone (closed, destroyed) while the flag is
  // still set: its callback did not run and never will.
  bool DispDialogLeft() const { return dispDialogMarked_ && !dispDialog_; }
  // Clears the flag (the popup a start-up dialog opener should have opened
  // could not be made, or its answer will never come).
  void ClearDispDialog() {
    isShowDispDialog = false;
    dispDialog_.reset();
    dispDialogMarked_ = false;
    chainHeld_ = false;
  }

 protected:
  void Update() override;

 private:
  template <class T>
  static T* Make(const engine::Template<T>& tmpl, engine::Node& parent, std::string_view what);
  void ActivateTop(bool b);
  // The review answer's reply: the start-up dialog flag goes, then the
  // error dialog or, for a yes, the platform's review request.
  void OnRegisterReview(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::registerReview> message, bool b);

  engine::Ref<AbstractPopup> dispDialog_;
  bool dispDialogMarked_ = false;
  bool chainHeld_ = false;
};

template <class T>
T* MenuPopup::Make(const engine::Template<T>& tmpl, engine::Node& parent, std::string_view what) {
  if (what.empty()) what = tmpl.name;
  if (!tmpl.build) {
    Debug::LogError("MenuPopup: popup ", what, " has no template: nothing opened");
    return nullptr;
  }
  try {
    return &engine::Instantiate(tmpl, parent);
  } catch (const std::exception& e) {
    Debug::LogError("MenuPopup: the template of popup ", what, " threw (", e.what(),
                    "): nothing opened");
  } catch (...) {
    Debug::LogError("MenuPopup: the template of popup ", what, " threw: nothing opened");
  }
  return nullptr;
}

template <class T>
T* MenuPopup::AddChild(engine::Node* parent, const engine::Template<T>& tmpl,
                       std::string_view what) {
  engine::Node& own = node();
  engine::Node& at = parent ? *parent : own;
  T* popup = Make(tmpl, at, what);
  if (!popup) return nullptr;
  engine::Node& root = popup->node();
  root.SetLayer(at.layer());
  root.SetActive(false);
  root.SetActive(true);
  if (&at != &own) return popup;
  ActivateTop(false);
  goStack.emplace_back(static_cast<AbstractPopup*>(popup));
  return popup;
}

template <class T>
T* MenuPopup::AddPlaced(const engine::Template<T>& tmpl, PopupPlace place, std::string_view what) {
  if (place == PopupPlace::unstacked) return Make(tmpl, node(), what);
  return AddChild(place == PopupPlace::topLayer ? TopLayer() : nullptr, tmpl, what);
}

template <class K>
const PopupEntry<K>* MenuPopup::EntryOf() const {
  const PopupEntry<K>* entry = templates.Find<K>();
  if (!entry) Debug::LogError("MenuPopup: popup ", K::name, " is not registered: nothing opened");
  return entry;
}

template <class K, class... A>
requires OpensWith<K, A...>
typename K::Popup* MenuPopup::OpenEntry(const PopupEntry<K>& entry, PopupPlace place, A&&... args) {
  // Copied first: the setup stays whole even if a test swaps the entry
  // while the popup is being made.
  auto setup = entry.setup;
  typename K::Popup* popup = AddPlaced(entry.tmpl, place, K::name);
  if (popup && setup) setup(*popup, std::forward<A>(args)...);
  return popup;
}

template <class K, class... A>
requires OpensWith<K, A...>
typename K::Popup* MenuPopup::Open(PopupPlace place, A&&... args) {
  MenuPopup* manager = Instance();
  if (!manager) return nullptr;
  const PopupEntry<K>* entry = manager->EntryOf<K>();
  if (!entry) return nullptr;
  return manager->OpenEntry(*entry, place, std::forward<A>(args)...);
}
