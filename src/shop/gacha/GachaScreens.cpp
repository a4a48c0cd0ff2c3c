#include "shop/gacha/GachaScreens.h"

#include <memory>
#include <utility>

#include "shop/gacha/GachaInformation.h"
#include "shop/gacha/GachaPopups.h"
#include "shop/gacha/IconGet.h"
#include "ui/PopupRegistry.h"

void RegisterGachaScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<GachaPopups::GachaInformation>(
      GachaInformationTemplate(), [](GachaInformation& popup, std::shared_ptr<gachaDetail> detail,
                                     int type) { popup.Show(std::move(detail), type); });
  auto iconGet = [](IconGet& popup, GachaPopups::Prizes prizes, int emeralds,
                    GachaPopups::Done onFinish) {
    popup.Show(std::move(prizes), emeralds, std::move(onFinish));
  };
  popups.Register<GachaPopups::IconGetSingle>(IconGetSingleTemplate(), iconGet);
  popups.Register<GachaPopups::IconGetSeveral>(IconGetSeveralTemplate(), iconGet);
}
