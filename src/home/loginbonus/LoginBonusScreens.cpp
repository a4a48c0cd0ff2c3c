/*
 * Ties each login-bonus popup kind to the template that builds it and to a function that passes
 * the caller's arguments to the new popup. The first three kinds take only the OK callback and
 * find their days in GameData; the special and birthday kinds are also handed their record.
 */
#include "home/loginbonus/LoginBonusScreens.h"

#include <memory>
#include <utility>

#include "home/loginbonus/ComeBackLoginBonus.h"
#include "home/loginbonus/LoginBonus.h"
#include "home/loginbonus/SpecialLoginBonus.h"
#include "home/loginbonus/SubscriptionLoginBonus.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterLoginBonusScreens() {
  // The list of popups takes its registry as a parameter, so it can fill one other than the shared
  // one.
  RegisterLoginBonusPopups(PopupRegistry::Shared());
}

void RegisterLoginBonusPopups(PopupRegistry& registry) {
  registry.Register<popup::LoginBonus>(
      LoginBonusTemplate(),
      [](LoginBonus& popup, PopupOkDelegate onOK) { popup.Show(std::move(onOK)); });
  registry.Register<popup::SubscriptionLoginBonus>(
      SubscriptionLoginBonusTemplate(),
      [](SubscriptionLoginBonus& popup, PopupOkDelegate onOK) { popup.Show(std::move(onOK)); });
  registry.Register<popup::ComeBackLoginBonus>(
      ComeBackLoginBonusTemplate(),
      [](ComeBackLoginBonus& popup, PopupOkDelegate onOK) { popup.Show(std::move(onOK)); });
  registry.Register<popup::SpecialLoginBonus>(
      SpecialLoginBonusTemplate(),
      [](SpecialLoginBonus& popup, std::shared_ptr<userSpecialLoginBonus> special,
         PopupOkDelegate onOK) {
        popup.ShowSpecialLoginBonus(std::move(special), std::move(onOK));
      });
  // Built from the same template as the special popup and differing only in the show method
  // called, so a change to that template affects both.
  registry.Register<popup::BirthDayLoginBonus>(
      SpecialLoginBonusTemplate(),
      [](SpecialLoginBonus& popup, std::shared_ptr<userBirthdayLoginBonus> birthday,
         PopupOkDelegate onOK) {
        popup.ShowBirthDayLoginBonus(std::move(birthday), std::move(onOK));
      });
}
