#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "app/AdItemBase.h"
#include "app/MenuPanels.h"
#include "data/GameData.h"
#include "engine/scene/Singleton.h"
#include "ui/TitleSceneService.h"

class Common_footer;
class Common_header;
namespace mallowfen::protocol {
class timeProc;
}

// The root of the menu scene (`TitleScene::Instance()` while it is loaded):
// switches between the title and the tabs Home, Gacha, Collection, Shop and
// Exchange under the common header and footer, opens the tab that
// GameData::selectScene names when the scene starts, keeps the header and
// the time-based counters current every frame, sends timeProc when the app
// comes back from the background and acts on a tapped Home banner.
//
// Its panels are reached through the interfaces of MenuPanels.h and the
// common header and footer of src/ui, all plugged in by the scene's builder
// (BuildMenuScene); a missing one is skipped.
class TitleScene : public engine::SceneSingleton<TitleScene>,
                   public TitleSceneIds,
                   public TitleSceneService {
 public:
  // Footer tab numbers.
  enum FOOTER {
    FOOTER_HOME = 0,
    FOOTER_COLLECTION = 1,
    FOOTER_GACHA = 2,
    FOOTER_SHOP = 3,
    FOOTER_EXCHANGE = 4
  };

  TitlePanel* title = nullptr;
  HomePanel* home = nullptr;
  GachaPanel* gacha = nullptr;
  CollectionPanel* collection = nullptr;
  ShopPanel* shop = nullptr;
  ExchangePanel* exchange = nullptr;
  Common_header* header = nullptr;
  Common_footer* footer = nullptr;
  BannerPopups* bannerPopups = nullptr;

  // The loaded menu scene's root (TitleSceneService has its own slot).
  static TitleScene* Instance() { return engine::SceneSingleton<TitleScene>::Instance(); }

  bool isInited = false;
  MenuDate lastDate{};

  int scene() const override { return scene_; }

  void ShowTitle(bool autoLogin);
  void ShowHome() override;
  void ShowGacha() override;
  void ShowCollection() override;
  void ShowShop() override;
  void ShowExchange(int exchangeType) override;

  void OpenAdBunner(const AdItemBase::AdItemData& banner);
  void UpdateFooterClick(bool isClicked);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The out-of-match voices of the home card's member, else the favourite.
  void LoadHomeMemberVoice();
  // Sets the tab, opens the curtain at once and shows `shown` of the six
  // panels (SCENE value), hiding the others.
  void SwitchTo(SCENE tab, int exchangeType);
  // The keep-alive sent on coming back from the background.
  void OnTimeProc(ClientBase::RESULTTYPE result,
                  std::shared_ptr<mallowfen::protocol::timeProc> message);

  SCENE scene_ = TITLE;
};
