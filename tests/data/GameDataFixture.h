#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "data/GameData.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/Credentials.h"
#include "platform/Settings.h"
#include "support/FreshDevice.h"

// A fresh device for each test: its own data folder with a real settings
// file and credential file, and no GameData yet. Restart() closes and reopens
// the stores and forgets the GameData, as quitting and starting the app does.
class GameDataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.Make("gamedata", "PlayerDataTestPassPhrase0123456789");
    device_.OpenStores();
    GameData::TestSeam::ResetInstance();
  }

  void TearDown() override {
    GameData::TestSeam::ResetInstance();
    device_.Remove();
  }

  void Restart() {
    GameData::TestSeam::ResetInstance();
    device_.CloseStores();
    device_.OpenStores();
  }

  platform::Settings& settings() { return platform::Settings::Shared(); }
  platform::Credentials& credentials() { return platform::Credentials::Shared(); }
  const std::filesystem::path& dataDir() const { return device_.paths().DataDir(); }
  const std::filesystem::path& root() const { return device_.root(); }

 private:
  support::FreshDevice device_;
};
