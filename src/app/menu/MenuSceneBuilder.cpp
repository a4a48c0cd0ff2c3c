/*
 * Assembles the menu scene under a canvas and hands TitleScene pointers to its parts. The title
 * and the five tab panels go under one stretched node, while the header and footer are added to
 * the canvas after it. Each tab comes from MenuPanelRegistry, so panels must be registered before
 * BuildMenuScene runs; otherwise MakePanel falls back to a placeholder page or to null.
 */
#include "app/menu/MenuSceneBuilder.h"

#include <type_traits>

#include "app/MenuPanelRegistry.h"
#include "app/TitleScene.h"
#include "app/menu/MenuBannerPopups.h"
#include "app/placeholder/PlaceholderPanels.h"
#include "app/title/Title.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/Debug.h"
#include "ui/Layout.h"
#include "ui/header/Common_footer.h"
#include "ui/header/Common_header.h"
#include "ui/layout/FooterOffseter.h"
#include "ui/layout/HeaderOffseter.h"

namespace {

// The registered panel of the tab whose interface is `Panel`, else the
// placeholder page named `label` for a tab that still has one (none: the tab
// shows nothing of its own).
template <class Panel>
Panel* MakePanel(engine::Node& panels, const char* label) {
  // Decided at compile time: a placeholder page can stand in only where it converts to the tab's
  // interface.
  constexpr bool hasPage = std::is_convertible_v<PlaceholderPage*, Panel*>;
  if (const auto& build = MenuPanelRegistry::Shared().Find<Panel>()) {
    // A builder may return null; that is logged and handled like a missing one.
    if (Panel* panel = build(panels)) return panel;
    Debug::LogWarning("menu: the registered panel of the tab ", label, " was not made",
                      hasPage ? "; its placeholder page stands in" : "");
  } else if (!hasPage) {
    Debug::LogWarning("menu: the tab ", label, " has no registered panel");
  }
  // Has to be if constexpr, since the first return would not compile for a tab type that the page
  // does not convert to.
  if constexpr (hasPage)
    return &BuildPlaceholderPage(panels, label);
  else
    return nullptr;
}

}  // namespace

void BuildMenuScene(engine::Node& canvas, TitleScene& scene) {
  engine::Node& panels = ui::Stretch(canvas, "Panels");
  scene.title = &engine::Instantiate(TitleTemplate(), panels);
  scene.home = MakePanel<HomePanel>(panels, "Home");
  scene.gacha = MakePanel<GachaPanel>(panels, "Gacha");
  scene.collection = MakePanel<CollectionPanel>(panels, "Collection");
  scene.shop = MakePanel<ShopPanel>(panels, "Shop");
  scene.exchange = MakePanel<ExchangePanel>(panels, "Exchange");

  Common_header& header = engine::Instantiate(Common_headerTemplate(), canvas);
  header.node().AddComponent<HeaderOffseter>();
  // Header and footer start hidden, as nothing in this function shows them.
  header.node().SetActive(false);
  scene.header = &header;
  Common_footer& footer = engine::Instantiate(Common_footerTemplate(), canvas);
  footer.node().AddComponent<FooterOffseter>();
  footer.node().SetActive(false);
  scene.footer = &footer;

  // Static, so the pointer given to the scene stays valid after this function returns, and later
  // scenes share the same object.
  static MenuBannerPopups banners;
  scene.bannerPopups = &banners;
}
