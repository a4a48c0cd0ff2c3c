// The local wipe after a confirmed account clearing.
#include "app/account/AccountClear.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "ui/PopupFixture.h"

namespace {
namespace fs = std::filesystem;

using AccountClearTest = PopupFixture;

TEST_F(AccountClearTest, TheWipeLeavesAFirstStartAndFollowsNoLink) {
  const fs::path data = platform::Paths::Current().DataDir();
  // Lies beside the data folder and not in it, so the wipe could reach it only through the link
  // made below.
  const fs::path outside = data.parent_path() / "outside";
  fs::create_directories(data / "AssetBundle");
  fs::create_directories(outside);
  std::ofstream(data / "mstIdolCardList") << "x";
  std::ofstream(data / "AssetBundle" / "0123abcd") << "x";
  std::ofstream(outside / "keep.txt") << "x";
  fs::create_directory_symlink(outside, data / "AssetBundle" / "link");
  GameData& g = GameData::Instance();
  g.deviceKey = "device-key-0123456789";
  g.userId = 42;
  g.encryptUserId = "42";
  // Saved as well as set in memory, so the wipe has both to deal with.
  g.Save();
  platform::Settings::Shared().SetFloat("bgmvolume", 0.2f);

  AccountClear::Wipe();

  EXPECT_FALSE(fs::exists(data / "AssetBundle"));
  // Looks only at the entries directly in the folder, and directories may remain.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_FALSE(e.is_regular_file()) << e.path() << " stayed";
  EXPECT_TRUE(fs::exists(outside / "keep.txt")) << "a link in the folder is not followed";
  EXPECT_FALSE(g.checkDeviceKey());
  // The live GameData object has to be reset too and not just the files, or the running app would
  // go on with the old account.
  EXPECT_EQ(g.userId, 0);
  EXPECT_EQ(g.encryptUserId, "-");
  EXPECT_FALSE(platform::Settings::Shared().HasKey("bgmvolume"))
      << "the options go with the settings";
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/indicator"));
}

}  // namespace
