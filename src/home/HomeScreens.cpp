#include "home/HomeScreens.h"

#include <utility>

#include "app/title/TitlePopups.h"
#include "home/introduction/Prologue.h"
#include "ui/PopupRegistry.h"

void RegisterHomeScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<TitlePopups::Prologue>(
      PrologueTemplate(), [](Prologue& popup, bool active, TitlePopups::PrologueClick onClick) {
        popup.Show(active, std::move(onClick));
      });
}
