#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "support/TestSecrets.h"

namespace support {

// A device of one test's own: a data folder with the cache beside it under the
// temp folder, made current for Paths and Utility, with the test cipher
// settings. OpenStores opens its real settings file and credential folder;
// Remove puts in-memory stores back and deletes the folder.
class FreshDevice {
 public:
  void Make(const std::string& prefix, const std::string& filePassPhrase) {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    paths_ = std::make_unique<platform::Paths>(root_ / "velt36-daifugo", root_ / "cache");
    paths_->EnsureCreated();
    platform::Paths::SetCurrent(*paths_);
    mallowfen::Utility::SetPersistentDataPath(paths_->DataDir().string());
    // Cipher settings of the tests (the real ones come from the operator).
    UseIv("Iv0123456789abcd");
    UseFilePassPhrase(filePassPhrase);
  }

  void OpenStores() {
    std::string error;
    auto s = platform::Settings::Open(paths_->SettingsFile(), &error);
    ASSERT_TRUE(s) << error;
    platform::Settings::Install(std::move(s));
    platform::Credentials::Install(
        std::make_unique<platform::FileCredentials>(paths_->CredentialsDir()));
  }

  void CloseStores() {
    platform::Settings::Install(platform::Settings::OpenInMemory());
    platform::Credentials::Install(std::make_unique<platform::MemoryCredentials>());
  }

  void Remove() {
    CloseStores();
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& root() const { return root_; }
  const platform::Paths& paths() const { return *paths_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::Paths> paths_;
};

}  // namespace support
