#pragma once

#include <chrono>
#include <string>

// What the menu-scene root (TitleScene) needs of its six panels and of the
// popups a Home banner opens. The screens of the features implement them and
// register their panels by tab (MenuPanelRegistry.h); the menu builder plugs
// a labelled placeholder page into a tab nobody registered.
using MenuDate = std::chrono::system_clock::time_point;

class TitlePanel {
 public:
  virtual ~TitlePanel() = default;
  virtual void Show(bool active, bool autoLogin) = 0;
};

class HomePanel {
 public:
  virtual ~HomePanel() = default;
  virtual void Show(bool active) = 0;
  virtual void ResetBanner() = 0;
  // Every frame: the ad button and its waiting time since lastDate.
  virtual void UpdateAds(MenuDate now, MenuDate lastDate) = 0;
  // The member on the home card, 0 when none.
  virtual int homeCardMemberId() const { return 0; }
  // The road to a match (the tutorial once, then the mode selection), as
  // the game start button takes it; the minigames' play buttons call it.
  virtual void OnGameStart() {}
};

class GachaPanel {
 public:
  virtual ~GachaPanel() = default;
  virtual void Show(bool active) = 0;
};

class CollectionPanel {
 public:
  virtual ~CollectionPanel() = default;
  virtual void Show(bool active) = 0;
};

class ShopPanel {
 public:
  virtual ~ShopPanel() = default;
  virtual void ShowShop(bool active) = 0;
};

class ExchangePanel {
 public:
  virtual ~ExchangePanel() = default;
  virtual void Show(bool active, int exchangeType) = 0;
};

// The popups of Home's banners that belong to the home hub.
class BannerPopups {
 public:
  virtual ~BannerPopups() = default;
  virtual void ShowNotice() = 0;
  virtual void ShowEvent() = 0;
  virtual void ShowMission() = 0;
  virtual void ShowNoticeDetail(const std::string& title, const std::string& body,
                                const std::string& imageUrl, const std::string& dispDt) = 0;
  virtual void ShowEventDetail(const std::string& title, const std::string& body,
                               const std::string& imageUrl, const std::string& dispDt) = 0;
};
