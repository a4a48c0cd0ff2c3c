#include "collection/CollectionScreens.h"

#include <utility>

#include "collection/card/CardEvolution.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterCollectionScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<popup::CardEvolution>(
      CardEvolutionTemplate(),
      [](CardEvolution& popup, int before, int after, PopupDoneDelegate onFinish) {
        popup.Show(before, after, std::move(onFinish));
      });
}
