#include <gtest/gtest.h>

#include <string>

#include "data/DownLoadJsonManager.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "platform/OperatorConfig.h"

namespace {

platform::OperatorConfig Config(const std::string& tag, const std::string& iv) {
  platform::OperatorConfig c;
  c.apiPassPhrase = platform::Secret("api-" + tag);
  c.filePassPhrase = platform::Secret("file-" + tag);
  c.iv = platform::Secret(iv);
  c.matchKeyPrefix = platform::Secret(tag.substr(0, 2));
  return c;
}

// Nobody keeps a copy: installing another configuration reaches every user
// of a secret at its next use.
TEST(Secrets, EveryUserReadsTheInstalledConfigurationAtUse) {
  platform::OperatorConfig::Install(Config("one", "Iv0123456789abcd"));
  EXPECT_EQ(DownLoadJsonManager::passKey().Reveal(), "api-one");
  EXPECT_EQ(mallowfen::Utility::passKey().Reveal(), "file-one");
  const auto cipher = mallowfen::RijndaelCrypt::EncryptText("phrase", "{}");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(mallowfen::RijndaelCrypt::DecryptText("phrase", *cipher), "{}");

  platform::OperatorConfig::Install(Config("two", "Iv76543210fedcba"));
  EXPECT_EQ(DownLoadJsonManager::passKey().Reveal(), "api-two");
  EXPECT_EQ(mallowfen::Utility::passKey().Reveal(), "file-two");
  EXPECT_NE(mallowfen::RijndaelCrypt::EncryptText("phrase", "{}"), cipher);

  // An IV of the wrong length is no IV: both directions fail.
  platform::OperatorConfig::Install(Config("bad", "short"));
  EXPECT_FALSE(mallowfen::RijndaelCrypt::HasIV());
  EXPECT_EQ(mallowfen::RijndaelCrypt::EncryptText("phrase", "{}"), std::nullopt);
}

}  // namespace
