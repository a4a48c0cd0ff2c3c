#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"
#include "ui/PopupTemplates.h"

namespace mallowfen::protocol {
class registerReview;
}
class DialogNetError;
class MatchingViewBase;
class OchimodoriViewBase;
class DialogMaintenance;
class Intimacy;
class InviteFriend;

// The popup manager of the loaded scene (`MenuPopup::Instance()`): the stack
// of open popups, of which only the top one is visible, the dark overlay
// shown while any popup is stacked, the top layer for dialogs that stay above
// the stack without joining it, and the openers of the popups it holds
// templates for. Every scene that opens popups carries one (the popup-layer
// template, PopupLayer.h).
//
// The openers are static: each works on the loaded manager and does nothing
// when no manager is loaded.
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
  // A copy of PopupTemplates::Shared() taken when the manager is made.
  PopupTemplates templates;

  MenuPopup();

  engine::Node* TopLayer() const { return toplayer.get(); }

  // Makes a popup from `tmpl` under `parent` (the manager's own object when
  // nullptr) and, when that parent is the manager, stacks it over the current
  // top, which it hides. nullptr when nothing could be made.
  template <class T>
  T* AddChild(engine::Node* parent, const engine::Template<T>& tmpl);
  // Destroys the popup and takes it off the stack; the popup then on top is
  // shown again (also when the closed one was not the top).
  void Close(AbstractPopup* child);
  // Destroys every stacked popup, bottom first, without running their Close
  // or any callback. Top-layer popups stay.
  void CloseAll();
  void Show();
  void Hide();

  // --- Openers of the common dialogs
  static void ShowDialogOK(const std::string& title, const std::string& text, OnOkDelegate onOK,
                           bool topmost);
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
  // nullptr when the slot is empty or there is no manager: nothing opens and
  // onFinish is not called, so the caller goes on by itself.
  static AbstractPopup* ShowCardEvolution(int befCardId, int aftCradId, PopupDoneDelegate onFinish);

  // --- Online match views, opened by the match-server connection's screens.
  // The matching view is made under the manager's own object without
  // joining the stack (CloseAll leaves it; its owner destroys it); the
  // rejoin view is stacked. The caller then calls Show; nullptr when the
  // slot is empty or there is no manager.
  static MatchingViewBase* ShowMatching();
  static OchimodoriViewBase* ShowOchimodori();

  // --- Placement helpers for openers (also those that features add)
  // Stacked, or under the top layer when `topmost`.
  template <class T>
  T* AddPlaced(const engine::Template<T>& tmpl, bool topmost) {
    return AddChild(topmost ? TopLayer() : nullptr, tmpl);
  }
  // Under the manager's own object without AddChild: no layer copy, no
  // re-activation, not stacked.
  template <class T>
  T* AddUnstacked(const engine::Template<T>& tmpl);
  // Openers under the start-up dialog flag mark the popup they opened, so
  // that CloseAll, which runs no callback, can clear the flag when it
  // destroys that popup.
  void MarkDispDialog(AbstractPopup* popup) {
    dispDialog_ = popup;
    dispDialogMarked_ = popup != nullptr;
  }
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
  }

 protected:
  void Update() override;

 private:
  template <class T>
  static T* Make(const engine::Template<T>& tmpl, engine::Node& parent);
  void ActivateTop(bool b);
  // The review answer's reply: the start-up dialog flag goes, then the
  // error dialog or, for a yes, the platform's review request.
  void OnRegisterReview(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::registerReview> message, bool b);

  engine::Ref<AbstractPopup> dispDialog_;
  bool dispDialogMarked_ = false;
};

template <class T>
T* MenuPopup::Make(const engine::Template<T>& tmpl, engine::Node& parent) {
  if (!tmpl.build) return nullptr;
  try {
    return &engine::Instantiate(tmpl, parent);
  } catch (const std::exception&) {
    return nullptr;
  }
}

template <class T>
T* MenuPopup::AddChild(engine::Node* parent, const engine::Template<T>& tmpl) {
  engine::Node& own = node();
  engine::Node& at = parent ? *parent : own;
  T* popup = Make(tmpl, at);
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
T* MenuPopup::AddUnstacked(const engine::Template<T>& tmpl) {
  return Make(tmpl, node());
}
