#pragma once

#include <functional>
#include <tuple>
#include <utility>

#include "app/MenuPanels.h"

namespace engine {
class Node;
}

// The menu scene's tab panels, registered by tab at start-up from the folder
// of the feature that owns each one (`RegisterHomeScreens` registers Home).
// A tab is named by its panel's interface of MenuPanels.h:
//   MenuPanelRegistry::Shared().Register<HomePanel>([](engine::Node& panels) -> HomePanel* {...});
// The menu scene's builder makes every registered panel under "Panels" and a
// labelled placeholder page for each tab nobody registered.
class MenuPanelRegistry {
 public:
  // Makes the panel under `panels`, hidden, and returns it (nullptr: none).
  template <class Panel>
  using Builder = std::function<Panel*(engine::Node& panels)>;

  // The builder of the tab whose panel is `Panel`; an empty one removes it.
  template <class Panel>
  void Register(Builder<Panel> build) {
    std::get<Builder<Panel>>(builders_) = std::move(build);
  }
  template <class Panel>
  const Builder<Panel>& Find() const {
    return std::get<Builder<Panel>>(builders_);
  }

  // The registry start-up fills and every menu scene reads.
  static MenuPanelRegistry& Shared();

 private:
  std::tuple<Builder<HomePanel>, Builder<GachaPanel>, Builder<CollectionPanel>, Builder<ShopPanel>,
             Builder<ExchangePanel>>
      builders_;
};
