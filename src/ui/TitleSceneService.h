#pragma once

// What the UI framework needs of the menu scene's tab switcher (TitleScene):
// the current tab and the five tab switches. Implemented by the app frame and
// registered at start-up; with none registered nothing happens.
class TitleSceneService {
 public:
  virtual ~TitleSceneService() = default;

  // The current tab, a TitleSceneIds::SCENE value.
  virtual int scene() const = 0;
  virtual void ShowHome() = 0;
  virtual void ShowGacha() = 0;
  virtual void ShowCollection() = 0;
  virtual void ShowShop() = 0;
  virtual void ShowExchange(int exchangeType) = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static TitleSceneService* Instance();
  static void Register(TitleSceneService* service);
};
