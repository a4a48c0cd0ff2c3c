#pragma once

#include <string>

#include "app/MenuPanels.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {
class Text;
}

// Labelled stand-ins for the menu scene's tab panels and Home's banner
// popups, until the screens of the features replace them. Each page shows
// the tab's name as the last call it received ("Gacha"), so a screenshot
// tells which tab is up. The shop and exchange tabs have their panels
// (src/shop) and no page here.

// The page of a tab nobody registered a panel for.
class PlaceholderPage : public engine::Component,
                        public HomePanel,
                        public GachaPanel,
                        public CollectionPanel {
 public:
  std::string label;
  engine::Text* txtCall = nullptr;

  void Show(bool active) override;
  void ResetBanner() override {}
  void UpdateAds(MenuDate, MenuDate) override {}
};

// The page for the tab `label` ("Home", "Gacha", "Collection"),
// hidden, under `panels`: a node of that name with the tab's heading
// "txtLabel" and "txtCall".
PlaceholderPage& BuildPlaceholderPage(engine::Node& panels, const char* label);
