/*
 * Ties the gacha tab and its popups to the two shared registries. The panel gets a factory that
 * builds the tab under the node it is given, while the popups get a template and, where they take
 * arguments, a lambda that passes those on to the popup's own show method.
 */
#include "shop/gacha/GachaScreens.h"

#include <memory>
#include <utility>

#include "app/MenuPanelRegistry.h"
#include "shop/gacha/GachaConfirm.h"
#include "shop/gacha/GachaDiaInfo.h"
#include "shop/gacha/GachaInformation.h"
#include "shop/gacha/GachaOmake.h"
#include "shop/gacha/GachaPopups.h"
#include "shop/gacha/GachaSelect.h"
#include "shop/gacha/IconGet.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"
#include "ui/Rect.h"

void RegisterGachaScreens() {
  MenuPanelRegistry::Shared().Register<GachaPanel>([](engine::Node& panels) -> GachaPanel* {
    GachaSelect& tab = engine::Instantiate(GachaSelectTemplate(), panels);
    ui::Fill().ApplyTo(tab.node().rect());
    // Starts inactive: GachaSelect::Show(true) is what activates the tab and requests its list.
    tab.node().SetActive(false);
    return &tab;
  });
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<GachaPopups::GachaConfirm>(GachaConfirmTemplate());
  popups.Register<popup::GachaDiaInfo>(GachaDiaInfoTemplate());
  popups.Register<GachaPopups::GachaInformation>(
      GachaInformationTemplate(), [](GachaInformation& popup, std::shared_ptr<gachaDetail> detail,
                                     int type) { popup.Show(std::move(detail), type); });
  // One lambda serves both icon popups, because both templates build an IconGet and differ in
  // layout alone. The prizes and the callback are moved through, not copied.
  auto iconGet = [](IconGet& popup, GachaPopups::Prizes prizes, int emeralds,
                    GachaPopups::Done onFinish) {
    popup.Show(std::move(prizes), emeralds, std::move(onFinish));
  };
  popups.Register<GachaPopups::IconGetSingle>(IconGetSingleTemplate(), iconGet);
  popups.Register<GachaPopups::IconGetSeveral>(IconGetSeveralTemplate(), iconGet);
  popups.Register<GachaPopups::GachaOmake>(
      GachaOmakeTemplate(),
      [](GachaOmake& popup, GachaPopups::Omakes list, GachaPopups::Done onFinish) {
        popup.ShowOmake(std::move(list), std::move(onFinish));
      });
}
