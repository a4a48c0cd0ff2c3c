#include "shop/gacha/GachaScreens.h"

#include <memory>
#include <utility>

#include "shop/gacha/GachaInformation.h"
#include "shop/gacha/GachaPopups.h"
#include "ui/PopupRegistry.h"

void RegisterGachaScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<GachaPopups::GachaInformation>(
      GachaInformationTemplate(), [](GachaInformation& popup, std::shared_ptr<gachaDetail> detail,
                                     int type) { popup.Show(std::move(detail), type); });
}
