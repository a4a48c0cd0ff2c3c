#pragma once

// What the UI framework needs of the application object: reloading the menu
// scene (Main::LoadMenu), which destroys every popup. Implemented by the app
// frame, which lends itself with Register at start-up; with none registered
// nothing happens.
class UiAppService {
 public:
  virtual ~UiAppService() = default;

  virtual void LoadMenu() = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static UiAppService* Instance();
  static void Register(UiAppService* service);

  // The return to the title that the dialogs share: the menu scene is told
  // to open the title tab, then reloaded.
  static void LoadTitle();
};
