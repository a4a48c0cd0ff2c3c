#include "data/CoreServices.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConstDefine.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"

namespace {

constexpr const char* kOperator = R"({"apiHost": "127.0.0.1:8443",
  "legalTextBase": "https://127.0.0.1:8443/text/", "assetBase": "https://127.0.0.1:8443/assets/",
  "supportMail": "support@velt36.invalid", "snsPage": "https://127.0.0.1:8443/sns",
  "admobAppId": "app", "admobUnitId": "unit", "corviAdsGameId": "1234567",
  "apiPassPhrase": "api0123456789abcdefghijklmnopqrstu", "filePassPhrase": "fil0123456789abcdefghijklmnopqrstu",
  "iv": "0123456789abcdef", "matchKeyPrefix": "zq", "storeProducts": [], "receiptKey": "rk"})";

class CoreServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DAIFUGO_OPERATOR");
    setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
  }
  CoreServices::Result Start(std::vector<std::string> args, bool required = false) {
    args.insert(args.end(), {"--data-dir", tmp_.path().string()});
    std::vector<std::string_view> views(args.begin(), args.end());
    return CoreServices::Install(views, required);
  }
  platform_test::TempDir tmp_;
};

TEST_F(CoreServicesTest, StartsWithoutAnOperatorFileUnlessOneIsNamedOrRequired) {
  CoreServices::Result none = Start({});
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_FALSE(none.hasOperator);
  // The stores live in the app's own folder under --data-dir and work.
  EXPECT_EQ(platform::Paths::Current().DataDir(), tmp_ / "velt36-daifugo");
  platform::Settings::Shared().SetString("userId1", "x");
  EXPECT_TRUE(platform::Settings::Shared().Save());

  const std::string missing = (tmp_ / "missing.json").string();
  CoreServices::Result named = Start({"--operator", missing});
  EXPECT_FALSE(named.ok);
  EXPECT_NE(named.error.find(missing), std::string::npos) << named.error;
  // Named by the environment: missing is the same error as with --operator.
  setenv("DAIFUGO_OPERATOR", missing.c_str(), 1);
  CoreServices::Result fromEnv = Start({});
  unsetenv("DAIFUGO_OPERATOR");
  EXPECT_FALSE(fromEnv.ok);
  EXPECT_NE(fromEnv.error.find(missing), std::string::npos) << fromEnv.error;
  EXPECT_FALSE(Start({}, /*required=*/true).ok);
}

TEST_F(CoreServicesTest, OperatorFileFeedsTheCoreSettings) {
  const auto file = tmp_ / "operator.json";
  std::ofstream(file) << kOperator;
  CoreServices::Result started = Start({"--operator", file.string()});
  ASSERT_TRUE(started.ok) << started.error;
  EXPECT_TRUE(started.hasOperator);
  ASSERT_NE(platform::OperatorConfig::Current(), nullptr);
  EXPECT_EQ(mallowfen::Utility::passKey().Reveal(), "fil0123456789abcdefghijklmnopqrstu");
  EXPECT_EQ(ConstDefine::SUPPORT_MAILADDRESS(), "support@velt36.invalid");
  EXPECT_EQ(mallowfen::Utility::PersistentDataPath(), (tmp_ / "velt36-daifugo").string());
}

// The game's stores are made and loaded at start-up, from the folder and the
// settings just installed, not on their first use.
TEST_F(CoreServicesTest, StartUpInstallsTheLoadedGameStores) {
  ASSERT_TRUE(Start({}).ok);
  platform::Settings::Shared().SetString("userId1", "U-at-start");
  ASSERT_TRUE(platform::Settings::Shared().Save());
  ASSERT_TRUE(Start({}).ok);
  platform::Settings::Shared().SetString("userId1", "U-later");
  EXPECT_EQ(GameData::Instance().encryptUserId, "U-at-start");
  EXPECT_EQ(MasterData::Instance()->localPath, (tmp_ / "velt36-daifugo").string());
}

// A damaged settings store no longer stops the start: the game starts with
// the default settings and the account's device key, kept in the
// credentials, is still there.
TEST_F(CoreServicesTest, ADamagedSettingsStoreStartsWithDefaultsAndKeepsTheDeviceKey) {
  ASSERT_TRUE(Start({}).ok);
  platform::Settings::Shared().SetString("userId1", "U-before");
  ASSERT_TRUE(platform::Settings::Shared().Save());
  ASSERT_TRUE(platform::Credentials::Shared().Set("deviceKey", "device-key-kept"));
  const auto file = platform::Paths::Current().SettingsFile();
  platform::Settings::Install(nullptr);  // the store closes, as at the end of a run
  std::ofstream(file, std::ios::trunc) << "not a database at all";

  ::testing::internal::CaptureStderr();
  CoreServices::Result started = Start({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started.ok) << started.error;
  EXPECT_NE(said.find("default settings"), std::string::npos) << said;
  EXPECT_EQ(GameData::Instance().encryptUserId, "-");
  EXPECT_EQ(GameData::Instance().deviceKey, "device-key-kept");
}

}  // namespace
