#pragma once

#include <string>

// The scene a run opens in place of its first Home (the staff build's
// `--start-scene`): splash, title and login chain run as usual, with their
// services, master data and package update; the first time the run would
// show Home, the curtain closes and that scene loads instead, once. Later
// Homes (a checker's way back to the menu) are ordinary.
class StartScene {
 public:
  // Empty: no start scene.
  static void Set(std::string scene);
  static const std::string& Pending();
  // When a start scene waits, loads it (`SceneChanger::CloseAndLoad`) and
  // forgets it; true when it did, and Home is not shown.
  static bool LoadInsteadOfHome();

 private:
  static std::string& Slot();
};
