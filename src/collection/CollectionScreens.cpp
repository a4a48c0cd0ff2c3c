/*
 * Hands the menu-panel and popup registries what they need to make the collection tab and three
 * popups on request. The panel is given as a factory function and the popups as templates, with an
 * extra function where the opener's arguments have to be passed on.
 */
#include "collection/CollectionScreens.h"

#include <utility>

#include "app/MenuPanelRegistry.h"
#include "collection/Collection.h"
#include "collection/card/CardEvolution.h"
#include "collection/cheer/CyalumeSelect.h"
#include "collection/cheer/SyutampSelect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"
#include "ui/Rect.h"

void RegisterCollectionScreens() {
  MenuPanelRegistry::Shared().Register<CollectionPanel>(
      [](engine::Node& panels) -> CollectionPanel* {
        // The panel is stretched over its parent and returned inactive, so showing it is left to
        // whoever asked for it.
        Collection& collection = engine::Instantiate(CollectionTemplate(), panels);
        ui::Fill().ApplyTo(collection.node().rect());
        collection.node().SetActive(false);
        return &collection;
      });
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<popup::CardEvolution>(
      CardEvolutionTemplate(),
      [](CardEvolution& popup, int before, int after, PopupDoneDelegate onFinish) {
        popup.Show(before, after, std::move(onFinish));
      });
  // Opened with no arguments: each editor reads the player's decks when shown.
  popups.Register<popup::CyalumeSelect>(CyalumeSelectTemplate());
  popups.Register<popup::SyutampSelect>(SyutampSelectTemplate());
}
