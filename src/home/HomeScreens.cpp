/*
 * Registers the Home panel's builder and the home popups' templates with the shared registries.
 * Each popup is paired with a captureless adapter that passes the opener's arguments to the
 * popup's own show method. The argument list of an adapter is therefore the one its popup is
 * opened with.
 */
#include "home/HomeScreens.h"

#include <utility>

#include "app/MenuPanelRegistry.h"
#include "app/title/TitlePopups.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/highlow/HighAndLow.h"
#include "home/introduction/Prologue.h"
#include "home/lockbox/LockBox.h"
#include "home/pelmanism/PelmanismBase.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"
#include "ui/Rect.h"

void RegisterHomeScreens() {
  MenuPanelRegistry::Shared().Register<HomePanel>([](engine::Node& panels) -> HomePanel* {
    Home& home = engine::Instantiate(HomeTemplate(), panels);
    // Stretches the panel over its parent, whatever size that has.
    ui::Fill().ApplyTo(home.node().rect());
    // The panel starts hidden, so whoever switches to it must activate its node.
    home.node().SetActive(false);
    return &home;
  });
  PopupRegistry::Shared().Register<TitlePopups::Prologue>(
      PrologueTemplate(), [](Prologue& popup, bool active, TitlePopups::PrologueClick onClick) {
        popup.Show(active, std::move(onClick));
      });
  PopupRegistry::Shared().Register<popup::HighAndLow>(
      HighAndLowTemplate(), [](HighAndLow& popup, std::shared_ptr<highLowInfo> info) {
        // The shared pointer arrives by value and is moved on, which passes ownership without
        // another reference.
        popup.ShowHighAndLow(std::move(info));
      });
  PopupRegistry::Shared().Register<popup::LockBox>(
      LockBoxTemplate(), [](LockBox& popup, std::shared_ptr<lockBoxInfo> info) {
        popup.ShowLockBox(std::move(info));
      });
  // The small and large boards take the same arguments and differ in class and template.
  PopupRegistry::Shared().Register<popup::PelmanismSmall>(
      PelmanismSmallTemplate(), [](PelmanismSmall& popup, int days, int notice, int turns,
                                   std::shared_ptr<pictureCardList> list) {
        popup.ShowPelmanism(days, notice, turns, std::move(list));
      });
  PopupRegistry::Shared().Register<popup::PelmanismLarge>(
      PelmanismLargeTemplate(), [](PelmanismLarge& popup, int days, int notice, int turns,
                                   std::shared_ptr<pictureCardList> list) {
        popup.ShowPelmanism(days, notice, turns, std::move(list));
      });
}
