#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "data/GameData.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "support/TestSecrets.h"

// A fresh device for each test: its own data folder with a real settings
// file and credential file, and no GameData yet. Restart() closes and reopens
// the stores and forgets the GameData, as quitting and starting the app does.
class GameDataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("gamedata-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    paths_ = std::make_unique<platform::Paths>(root_ / "velt36-daifugo", root_ / "cache");
    paths_->EnsureCreated();
    platform::Paths::SetCurrent(*paths_);
    mallowfen::Utility::SetPersistentDataPath(paths_->DataDir().string());
    // Cipher settings of the tests (the real ones come from the operator).
    support::UseIv("Iv0123456789abcd");
    support::UseFilePassPhrase("PlayerDataTestPassPhrase0123456789");
    OpenStores();
    GameData::ResetInstance();
  }

  void TearDown() override {
    GameData::ResetInstance();
    platform::Settings::Install(platform::Settings::OpenInMemory());
    platform::Credentials::Install(std::make_unique<platform::MemoryCredentials>());
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  void Restart() {
    GameData::ResetInstance();
    platform::Settings::Install(platform::Settings::OpenInMemory());
    platform::Credentials::Install(std::make_unique<platform::MemoryCredentials>());
    OpenStores();
  }

  platform::Settings& settings() { return platform::Settings::Shared(); }
  platform::Credentials& credentials() { return platform::Credentials::Shared(); }
  const std::filesystem::path& dataDir() const { return paths_->DataDir(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  void OpenStores() {
    std::string error;
    auto s = platform::Settings::Open(paths_->SettingsFile(), &error);
    ASSERT_TRUE(s) << error;
    platform::Settings::Install(std::move(s));
    platform::Credentials::Install(
        std::make_unique<platform::FileCredentials>(paths_->CredentialsDir()));
  }

  std::filesystem::path root_;
  std::unique_ptr<platform::Paths> paths_;
};
