/*
 * Connects the account popups to the slots of the shared PopupTemplates. Each Fill gives a slot
 * its template and, where opening needs a step of its own, a function that hands the opener's
 * arguments to the new popup.
 */
#include "app/account/AccountPopups.h"

#include <utility>

#include "app/account/AccountChangeName.h"
#include "app/account/AccountRegistration.h"
#include "app/account/AccountRegistrationComp.h"
#include "app/account/AccountRegistrationEntrance.h"
#include "app/account/AccountTransfer.h"
#include "app/account/AccountTransferComp.h"
#include "app/account/AccountTransferEntrance.h"
#include "app/account/DialogAccountClear.h"
#include "app/account/DialogAccountClearComp.h"
#include "ui/PopupTemplates.h"

void RegisterAccountPopups() {
  PopupTemplates& slots = PopupTemplates::Shared();
  slots.AccountTransferEntrance.Fill(
      AccountTransferEntranceTemplate(),
      [](AccountTransferEntrance& p, AccountTransferFinish onFinish) {
        p.ShowTransferEntrance(std::move(onFinish));
      });
  slots.AccountTransfer.Fill(
      AccountTransferTemplate(),
      [](AccountTransfer& p, AccountTransferFinish onFinish) { p.Show(std::move(onFinish)); });
  slots.AccountTransferComp.Fill(
      AccountTransferCompTemplate(),
      [](AccountTransferComp& p, AccountTransferType type) { p.ShowTransferComp(type); });
  // No opening function here or in the next slot: both popups take no arguments and set themselves
  // up in Start. The registration's confirmation is not filled in here, because
  // AccountRegistration carries that template itself.
  slots.AccountRegistration.Fill(AccountRegistrationTemplate());
  slots.AccountChangeName.Fill(AccountChangeNameTemplate());
  slots.AccountRegistrationEntrance.Fill(AccountRegistrationEntranceTemplate(),
                                         [](AccountRegistrationEntrance& p) { p.ShowEntrance(); });
  // The parameters after the popup are the values the opener passes, in this order; the callback
  // arrives by value and is moved on to the popup.
  slots.AccountRegistrationComp.Fill(
      AccountRegistrationCompTemplate(),
      [](AccountRegistrationComp& p, AccountRegistrationType type, bool unResgist,
         PopupOkCancelDelegate onOkCancel) { p.ShowComp(type, unResgist, std::move(onOkCancel)); });
  slots.DialogAccountClear.Fill(
      DialogAccountClearTemplate(),
      [](DialogAccountClear& p, PopupOkCancelDelegate cb) { p.Show(std::move(cb)); });
  slots.DialogAccountClearConfirm.Fill(
      DialogAccountClearConfirmTemplate(),
      [](DialogAccountClearConfirm& p, PopupOkCancelDelegate cb) { p.Show(std::move(cb)); });
  // This slot takes a PopupOkDelegate, not the PopupOkCancelDelegate of the two slots above.
  slots.DialogAccountClearComp.Fill(
      DialogAccountClearCompTemplate(),
      [](DialogAccountClearComp& p, PopupOkDelegate cb) { p.Show(std::move(cb)); });
}
