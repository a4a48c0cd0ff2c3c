/*
 * Checks how Option reads its values from the settings store and writes them back. Option is a
 * singleton that reads the store when it is created, so a test prepares the store first, then
 * resets the instance and asks for it again.
 */
#include "services/Option.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/GameDataFixture.h"
#include "platform/Settings.h"

namespace {

class OptionTest : public GameDataFixture {
 protected:
  void TearDown() override {
    // Drops the instance before the base fixture is torn down, so the next test does not see these
    // values.
    Option::TestSeam::ResetInstance();
    GameDataFixture::TearDown();
  }
};

TEST_F(OptionTest, AFreshInstallReadsTheDefaults) {
  Option::TestSeam::ResetInstance();
  const Option& o = Option::Instance();
  EXPECT_FLOAT_EQ(o.bgmVolume, 0.8f);
  EXPECT_FLOAT_EQ(o.seVolume, 0.8f);
  EXPECT_FLOAT_EQ(o.voiceVolume, 0.8f);
  EXPECT_TRUE(o.vibe_active);
  EXPECT_TRUE(o.guide_active);
  EXPECT_FALSE(o.autopass_acitve);
}

TEST_F(OptionTest, StoredTogglesOtherThanZeroReadAsTrue) {
  platform::Settings& store = platform::Settings::Shared();
  store.SetInt("viveactive", 0);
  store.SetInt("guideactive", 7);
  // Any nonzero number counts as on, negative ones too: 7 and -1 both read as true.
  store.SetInt("autopassactive", -1);
  store.SetFloat("bgmvolume", 0.25f);
  Option::TestSeam::ResetInstance();
  const Option& o = Option::Instance();
  EXPECT_FALSE(o.vibe_active);
  EXPECT_TRUE(o.guide_active);
  EXPECT_TRUE(o.autopass_acitve);
  EXPECT_FLOAT_EQ(o.bgmVolume, 0.25f);
}

// The store's file alone, without its journal, is what survives a killed
// process: a save must have put the options there.
TEST_F(OptionTest, SaveReachesTheStoresFile) {
  const std::filesystem::path file = root() / "opt" / "settings.sqlite";
  platform::Settings::Install(platform::Settings::Open(file));
  Option::TestSeam::ResetInstance();
  Option& o = Option::Instance();
  o.bgmVolume = 0.3f;
  o.vibe_active = false;
  o.autopass_acitve = true;
  ASSERT_TRUE(o.Save());
  const std::filesystem::path copy = root() / "copy" / "settings.sqlite";
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(file, copy);
  auto reopened = platform::Settings::Open(copy);
  ASSERT_TRUE(reopened);
  // The fallback of -1 matches no saved value, so a key that Save left out fails here. guideactive
  // was never changed and must still be written, as 1.
  EXPECT_FLOAT_EQ(reopened->GetFloat("bgmvolume", -1), 0.3f);
  EXPECT_EQ(reopened->GetInt("viveactive", -1), 0);
  EXPECT_EQ(reopened->GetInt("guideactive", -1), 1);
  EXPECT_EQ(reopened->GetInt("autopassactive", -1), 1);
}

}  // namespace
