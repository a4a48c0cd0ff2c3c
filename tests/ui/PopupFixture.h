#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/GameData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "support/FreshDevice.h"
#include "support/HeadlessApp.h"
#include "support/RecordingTitleSceneService.h"
#include "support/RecordingUiAppService.h"
#include "support/UiDriver.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/TitleSceneService.h"
#include "ui/UiAppService.h"

// A scene with a canvas and the popup layer, on a fresh device (its own data
// folder, so an account wipe deletes only the test's files), with the sound
// service, recording stand-ins for the app frame and a recording URL opener.
class PopupFixture : public support::HeadlessApp {
 protected:
  void SetUp() override {
    device_.Make("popups", "PopupTestPassPhrase0123456789");
    device_.OpenStores();
    GameData::TestSeam::ResetInstance();

    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
    UiAppService::Register(&appService);
    TitleSceneService::Register(&titleService);

    // Nothing renders, so a sound asked for stays playing until TakeSound.
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    PopupLayer layer = PopupLayer::Build(*canvas);
    manager = &layer.menuPopup;
    indicator = &layer.indicator;
  }

  void TearDown() override {
    UiAppService::Register(nullptr);
    TitleSceneService::Register(nullptr);
    platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
    GameData::TestSeam::ResetInstance();
    device_.Remove();
  }

  // The common sound that plays ("button", "cancel", "error"; several
  // joined by '+', "" for none), and silences the pool.
  std::string TakeSound() {
    std::string s;
    for (auto [slot, name] :
         {std::pair{&audio->seButton, "button"}, std::pair{&audio->seCancel, "cancel"},
          std::pair{&audio->seError, "error"}})
      if (audio->IsPlaying(slot->clip)) s += (s.empty() ? "" : "+") + std::string(name);
    audio->StopSE();
    return s;
  }

  support::UiDriver ui{app, frames};
  engine::Node* canvas = nullptr;
  MenuPopup* manager = nullptr;
  Indicator* indicator = nullptr;
  AudioManager* audio = nullptr;
  platform::RecordingUrlOpener* urls = nullptr;
  RecordingUiAppService appService;
  RecordingTitleSceneService titleService;

 private:
  support::FreshDevice device_;
};
