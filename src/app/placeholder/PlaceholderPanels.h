#pragma once

#include <functional>
#include <string>

#include "api/ClientBase.h"
#include "app/MenuPanels.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

namespace engine {
class Text;
}

// Labelled stand-ins for the menu scene's panels, header and footer, until
// the screens of the features replace them. Each page shows its name and
// the last call it received ("Exchange 3"), so a screenshot tells which tab
// is up and with what.

// The Gacha, Collection, Shop and Exchange pages.
class PlaceholderPage : public engine::Component,
                        public GachaPanel,
                        public CollectionPanel,
                        public ShopPanel,
                        public ExchangePanel {
 public:
  std::string label;
  engine::Text* txtCall = nullptr;

  void Show(bool active) override;
  void ShowShop(bool active) override { Show(active); }
  void Show(bool active, int exchangeType) override;
};

// Home: "btnStartSingle" starts an offline match (one heart), "btnStartMulti"
// online matching.
class PlaceholderHome : public engine::Component, public HomePanel {
 public:
  int showCount = 0;
  int resetBannerCount = 0;
  engine::Text* txtAds = nullptr;

  void Show(bool active) override;
  void ResetBanner() override { ++resetBannerCount; }
  void UpdateAds(MenuDate now, MenuDate lastDate) override;
  void OnStartSingle();
  void OnStartMulti();
};

// The header: the player's name, hearts and coins as plain text.
class PlaceholderHeader : public engine::Component, public HeaderPanel {
 public:
  engine::Text* txtName = nullptr;
  engine::Text* txtNumbers = nullptr;
  int setDataCount = 0;

  void Show(bool active, bool isHome) override;
  void SetData(const std::shared_ptr<userData>& data) override;
  void UpdateSubscription(MenuDate, MenuDate) override {}
};

// The footer: the five tab buttons, which do nothing while isClicked.
class PlaceholderFooter : public engine::Component, public FooterPanel {
 public:
  int selected = 0;
  void Show(bool active, int id, bool isHome) override;
  void OnTab(int id);
};

// The popups of Home's banners, as labelled dialogs.
class PlaceholderBannerPopups : public BannerPopups {
 public:
  void ShowNotice() override;
  void ShowEvent() override;
  void ShowMission() override;
  void ShowNoticeDetail(const std::string& title, const std::string& body,
                        const std::string& imageUrl, const std::string& dispDt) override;
  void ShowEventDetail(const std::string& title, const std::string& body,
                       const std::string& imageUrl, const std::string& dispDt) override;
};

// The menu scene's content under `canvas`: the six panels, header, footer
// and banner popups made and plugged into `scene`. `buildHome`, when given,
// makes the real Home under the panels' node in place of the stand-in.
class TitleScene;
void BuildPlaceholderMenu(engine::Node& canvas, TitleScene& scene,
                          const std::function<HomePanel*(engine::Node& panels)>& buildHome = {});

// The "gacha" stand-in: a page listing the draw's prizes, its curtain
// opened, and "btnExit" back to the menu.
void BuildPlaceholderGacha(engine::Node& canvas);
