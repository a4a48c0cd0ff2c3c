/*
 * Holds the name of one start scene in a static string and loads it, once, where Home would have
 * been shown.
 */
#include "app/StartScene.h"

#include <utility>

#include "app/SceneChanger.h"
#include "engine/scene/Log.h"

std::string& StartScene::Slot() {
  static std::string scene;
  return scene;
}

void StartScene::Set(std::string scene) {
  Slot() = std::move(scene);
}

const std::string& StartScene::Pending() {
  return Slot();
}

bool StartScene::LoadInsteadOfHome() {
  if (Slot().empty()) return false;
  // Emptied before the load, so a failed attempt is not repeated at the next Home.
  const std::string scene = std::exchange(Slot(), std::string());
  SceneChanger* changer = SceneChanger::Instance();
  if (!changer) {
    engine::Log::Error("StartScene: no curtain in this scene; " + scene + " not loaded");
    return false;
  }
  changer->CloseAndLoad(scene);
  return true;
}
