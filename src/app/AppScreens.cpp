/*
 * Fills the shared popup registry with the app frame's popups. Each registration ties a popup kind
 * to a template and, where one is given, to a function that passes the opener's arguments to the
 * popup's own show method. The template functions are called during registration, not when a popup
 * is opened. RegisterAppScreens runs the terms, account and option groups on the same registry.
 */
#include "app/AppScreens.h"

#include <string>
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
#include "app/option/MenuMenu.h"
#include "app/option/MenuOption.h"
#include "app/option/Support.h"
#include "app/terms/PrivacyPolicy.h"
#include "app/terms/Riyoukiyaku.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

namespace {

// Legal texts: the terms of use and the privacy policy.
void RegisterTerms(PopupRegistry& popups) {
  // Both legal popups go through this one function as their common type Terms, so the address, the
  // consent flag and the answer callback are handled alike.
  auto show = [](Terms& popup, std::string url, bool consent, PopupYesNoDelegate onYesNo) {
    popup.ShowTerms(url, consent, std::move(onYesNo));
  };
  // The helper is captured by copy because it is local to this function, and a stored registration
  // that referred to it would dangle.
  popups.Register<popup::Riyoukiyaku>(
      RiyoukiyakuTemplate(),
      [show](Riyoukiyaku& p, std::string url, bool consent, PopupYesNoDelegate cb) {
        show(p, std::move(url), consent, std::move(cb));
      });
  popups.Register<popup::PrivacyPolicy>(
      PrivacyPolicyTemplate(),
      [show](PrivacyPolicy& p, std::string url, bool consent, PopupYesNoDelegate cb) {
        show(p, std::move(url), consent, std::move(cb));
      });
}

// Account registration, transfer and clearing.
void RegisterAccount(PopupRegistry& popups) {
  popups.Register<popup::AccountTransferEntrance>(
      AccountTransferEntranceTemplate(),
      [](AccountTransferEntrance& p, AccountTransferFinish onFinish) {
        p.ShowTransferEntrance(std::move(onFinish));
      });
  popups.Register<popup::AccountTransfer>(
      AccountTransferTemplate(),
      [](AccountTransfer& p, AccountTransferFinish onFinish) { p.Show(std::move(onFinish)); });
  // The completion popup takes only the transfer type; the entrance and the transfer form take a
  // finish callback instead.
  popups.Register<popup::AccountTransferComp>(
      AccountTransferCompTemplate(),
      [](AccountTransferComp& p, AccountTransferType type) { p.ShowTransferComp(type); });
  // This popup and the name change are registered by template alone, with no function to forward
  // opening arguments.
  popups.Register<popup::AccountRegistration>(AccountRegistrationTemplate());
  popups.Register<popup::AccountChangeName>(AccountChangeNameTemplate());
  popups.Register<popup::AccountRegistrationEntrance>(
      AccountRegistrationEntranceTemplate(),
      [](AccountRegistrationEntrance& p) { p.ShowEntrance(); });
  popups.Register<popup::AccountRegistrationComp>(
      AccountRegistrationCompTemplate(),
      [](AccountRegistrationComp& p, AccountRegistrationType type, bool unResgist,
         PopupOkCancelDelegate onOkCancel) { p.ShowComp(type, unResgist, std::move(onOkCancel)); });
  // The first two steps of clearing take an OK/cancel callback, while the completion step takes
  // one for OK alone.
  popups.Register<popup::DialogAccountClear>(
      DialogAccountClearTemplate(),
      [](DialogAccountClear& p, PopupOkCancelDelegate cb) { p.Show(std::move(cb)); });
  popups.Register<popup::DialogAccountClearConfirm>(
      DialogAccountClearConfirmTemplate(),
      [](DialogAccountClearConfirm& p, PopupOkCancelDelegate cb) { p.Show(std::move(cb)); });
  popups.Register<popup::DialogAccountClearComp>(
      DialogAccountClearCompTemplate(),
      [](DialogAccountClearComp& p, PopupOkDelegate cb) { p.Show(std::move(cb)); });
}

// The menu, the settings and the support form.
void RegisterOption(PopupRegistry& popups) {
  popups.Register<popup::MenuMenu>(MenuMenuTemplate());
  popups.Register<popup::MenuOption>(MenuOptionTemplate());
  popups.Register<popup::Support>(SupportTemplate());
}

}  // namespace

// A popup added to an existing group needs no change here, but a new group needs its own call or
// its popups stay unregistered.
void RegisterAppScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  RegisterTerms(popups);
  RegisterAccount(popups);
  RegisterOption(popups);
}
