#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "data/GameData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"
#include "support/TestSecrets.h"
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
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("popups-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    paths_ = std::make_unique<platform::Paths>(root_ / "velt36-daifugo", root_ / "cache");
    paths_->EnsureCreated();
    platform::Paths::SetCurrent(*paths_);
    mallowfen::Utility::SetPersistentDataPath(paths_->DataDir().string());
    support::UseIv("Iv0123456789abcd");
    support::UseFilePassPhrase("PopupTestPassPhrase0123456789");
    std::string error;
    auto settings = platform::Settings::Open(paths_->SettingsFile(), &error);
    ASSERT_TRUE(settings) << error;
    platform::Settings::Install(std::move(settings));
    platform::Credentials::Install(
        std::make_unique<platform::FileCredentials>(paths_->CredentialsDir()));
    GameData::ResetInstance();

    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
    mallowfen::Utility::SetUrlOpener(
        [](const std::string& url) { platform::UrlOpener::Shared().Open(url); });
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
    mallowfen::Utility::SetUrlOpener(nullptr);
    platform::UrlOpener::Install(std::make_unique<platform::RecordingUrlOpener>());
    GameData::ResetInstance();
    platform::Settings::Install(platform::Settings::OpenInMemory());
    platform::Credentials::Install(std::make_unique<platform::MemoryCredentials>());
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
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
  std::filesystem::path root_;
  std::unique_ptr<platform::Paths> paths_;
};
