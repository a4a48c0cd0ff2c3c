#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/PopupRegistry.h"

class AbstractPopup;
class GachaConfirm;
class gachaDetail;
class winPrize;
class GachaReward;
class cardLevelUpInfoList;

// The popups the gacha tab and the draw scene open, registered from this
// folder (RegisterGachaScreens) and opened through MenuPopup::Open.
struct GachaPopups {
  using Done = std::function<void()>;
  using ConfirmFinish = std::function<void(bool isGacha)>;
  using Prizes = std::shared_ptr<std::vector<std::shared_ptr<winPrize>>>;
  using Omakes = std::shared_ptr<std::vector<std::shared_ptr<GachaReward>>>;

  // GachaConfirm: set up by the tab itself (ShowConfirm or ShowError).
  using GachaConfirm = PopupKind<"GachaConfirm", ::GachaConfirm>;
  // Show(detail, gachaType)
  using GachaInformation =
      PopupKind<"GachaInformation", AbstractPopup, std::shared_ptr<gachaDetail>, int>;
  // Show(prizeList, getKiramekiPt, onFinish), laid out for one icon / several
  using IconGetSingle = PopupKind<"IconGetSingle", AbstractPopup, Prizes, int, Done>;
  using IconGetSeveral = PopupKind<"IconGetSeveral", AbstractPopup, Prizes, int, Done>;
  // ShowOmake(omakeList, onFinish)
  using GachaOmake = PopupKind<"GachaOmake", AbstractPopup, Omakes, Done>;
};
