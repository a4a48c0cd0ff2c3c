/*
 * Drives the account singleton through start, save, restart and wipe, and compares its fields with
 * what lands in two stores, the plain settings and the separate credentials. The restart tests
 * change fields on the instance, save, call Restart() and then fetch the instance again, so that
 * the values they read come from storage and not from memory. Login values are present as soon as
 * the instance exists, while the in-game hints and the match-server data wait for their own load
 * call. The last tests need no restart: they check the team bit mask, the device key length and a
 * rounding rule.
 */
#include "data/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/GameDataFixture.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"

namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. The stream closes on return, so the content is on disk before
// the code under test looks at the folder. The parent folder must already exist, because a failed
// open is not reported here.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p);
  out << text;
}

using GameDataLogin = GameDataFixture;

// Pins the state of an account that has never been saved. The pointer checks use ASSERT because
// the lines after them dereference those objects, and a failed EXPECT would carry on into a null
// pointer. The level-up list is the exception: it has to be absent here, whereas Clear() leaves an
// empty list in its place.
TEST_F(GameDataLogin, FirstStartGivesDefaults) {
  GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.userId, 0);
  EXPECT_EQ(gd.encryptUserId, "-");
  EXPECT_EQ(gd.deviceKey, "");
  EXPECT_EQ(gd.token, "");
  EXPECT_EQ(gd.contractVerId, 1);
  EXPECT_EQ(gd.privacyPolicyVerId, 1);
  EXPECT_EQ(gd.teamShowFlag, 15);
  EXPECT_TRUE(gd.instructTutorial);
  EXPECT_TRUE(gd.enableDownloadBundle);
  EXPECT_EQ(gd.osType, 2);
  EXPECT_TRUE(gd.enableBgmIntro);
  EXPECT_TRUE(gd.enableLotteryEffect);
  EXPECT_EQ(gd.selectScene, TitleSceneIds::TITLE);
  EXPECT_FALSE(gd.multiServerIp.has_value());
  EXPECT_FALSE(gd.serverDate.has_value());
  ASSERT_TRUE(gd._userData);
  ASSERT_TRUE(gd._userInfo);
  EXPECT_EQ(gd._userData->memberId, 0);
  ASSERT_TRUE(gd._userData->oshiIdolCardHome);
  EXPECT_EQ(gd._userData->oshiIdolCardHome->memberId, 0);
  EXPECT_FALSE(gd._cardLevelUpInfoList);
}

// Each value differs from its first-start default, so a key that is not written or not read back
// shows up as the default and fails. The inner block ends the life of the first reference before
// Restart(), which keeps the later checks from using the old instance by mistake.
TEST_F(GameDataLogin, EveryLoginKeySurvivesARestart) {
  {
    GameData& gd = GameData::Instance();
    gd.deviceKey = "dk-0123456789abcdef";
    gd.userId = 4242;
    gd.encryptUserId = "AB12CD34E";
    gd.contractVerId = 7;
    gd.privacyPolicyVerId = 8;
    gd.teamShowFlag = 5;
    gd._userData->memberId = 31;
    gd._userData->oshiIdolCardHome->memberId = 12;
    gd.instructTutorial = false;
    gd.enableDownloadBundle = false;
    // Set on purpose before Save(): the session token has to be empty after the restart although
    // everything around it comes back.
    gd.token = "session-token-never-stored";
    gd.Save();
  }
  Restart();
  GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.deviceKey, "dk-0123456789abcdef");
  EXPECT_EQ(gd.userId, 4242);
  EXPECT_EQ(gd.encryptUserId, "AB12CD34E");
  EXPECT_EQ(gd.contractVerId, 7);
  EXPECT_EQ(gd.privacyPolicyVerId, 8);
  EXPECT_EQ(gd.teamShowFlag, 5);
  EXPECT_EQ(gd._userData->memberId, 31);
  EXPECT_EQ(gd._userData->oshiIdolCardHome->memberId, 12);
  EXPECT_FALSE(gd.instructTutorial);
  EXPECT_FALSE(gd.enableDownloadBundle);
  EXPECT_EQ(gd.token, "");
}

// Save() and SaveMultiGameInfo() split their values between the stores: the device key, match
// token and match key belong in the credentials and must leave no key in the settings. The match
// key is a number in memory but text in the credentials, so 987654 is expected as "987654".
TEST_F(GameDataLogin, SecretsStayOutOfThePlainSettings) {
  GameData& gd = GameData::Instance();
  gd.deviceKey = "dk-secret-value-1";
  gd.token = "tok-secret-value-2";
  gd._userData->password = "pw-secret-value-3";
  gd.multiToken = "mt-secret-value-4";
  gd.multiAuthKey = 987654;
  gd.Save();
  gd.SaveMultiGameInfo();

  EXPECT_FALSE(settings().HasKey("deviceKey"));
  EXPECT_FALSE(settings().HasKey("multiToken"));
  EXPECT_FALSE(settings().HasKey("authKey"));
  EXPECT_EQ(credentials().Get("deviceKey"), "dk-secret-value-1");
  EXPECT_EQ(credentials().Get("multiToken"), "mt-secret-value-4");
  EXPECT_EQ(credentials().Get("authKey"), "987654");

  // Neither the token nor the password reaches any file of the data folder.
  for (const auto& entry : fs::recursive_directory_iterator(root())) {
    // Folders turn up in the recursive walk too and cannot be read as a stream, so they are passed
    // over. The remaining files are read as raw bytes, which finds the values in database files as
    // well as in text files.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("tok-secret-value-2"), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find("pw-secret-value-3"), std::string::npos) << entry.path();
  }
}

// "tutrial" and "bundleDownLoad" are true only for exactly 1; the glowstick
// hints are true for anything but 0.
TEST_F(GameDataLogin, StoredFlagsReadByTheirOwnRules) {
  struct Case {
    int stored;
    bool tutorial;
    bool cyalume;
  };
  // The value 2 tells the two rules apart: it is not 1, so the tutorial and bundle flags are
  // false, but it is not 0 either, so both hint flags are true. The value -1 does the same for
  // negative numbers.
  for (const Case c :
       {Case{1, true, true}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}}) {
    settings().SetInt("tutrial", c.stored);
    settings().SetInt("bundleDownLoad", c.stored);
    settings().SetInt("dispCyalumeHelp1", c.stored);
    settings().SetInt("dispCyalumeHelp2", c.stored);
    // The settings are written behind the back of the instance, so it has to be dropped first. The
    // next Instance() call reads "tutrial" and "bundleDownLoad" again, and LoadIngamePref() then
    // fetches the two hint flags.
    GameData::TestSeam::ResetInstance();
    GameData& gd = GameData::Instance();
    gd.LoadIngamePref();
    EXPECT_EQ(gd.instructTutorial, c.tutorial) << c.stored;
    EXPECT_EQ(gd.enableDownloadBundle, c.tutorial) << c.stored;
    EXPECT_EQ(gd.dispCyalumeHelp1, c.cyalume) << c.stored;
    EXPECT_EQ(gd.dispCyalumeHelp2, c.cyalume) << c.stored;
  }
}

// A hint flag has three stages: false until it is loaded, true when loaded with nothing stored,
// and the stored value afterwards. Switching off one of the two shows that they are saved
// separately.
TEST_F(GameDataLogin, IngamePrefsDefaultOnAndSurviveRestart) {
  GameData& gd = GameData::Instance();
  EXPECT_FALSE(gd.dispCyalumeHelp1);  // nothing read before the match scene asks
  gd.LoadIngamePref();
  EXPECT_TRUE(gd.dispCyalumeHelp1);
  EXPECT_TRUE(gd.dispCyalumeHelp2);
  gd.dispCyalumeHelp1 = false;
  gd.SaveIngamePref();
  Restart();
  GameData::Instance().LoadIngamePref();
  EXPECT_FALSE(GameData::Instance().dispCyalumeHelp1);
  EXPECT_TRUE(GameData::Instance().dispCyalumeHelp2);
}

// Follows the match data through first load, save, restart and clear. On a first load the address
// and token stay unset, but the deck already holds five zeros, so code that has called
// LoadMultiGameInfo() can dereference it.
TEST_F(GameDataLogin, MatchServerDataSurvivesRestartAndClears) {
  {
    GameData& gd = GameData::Instance();
    gd.LoadMultiGameInfo();
    EXPECT_FALSE(gd.multiServerIp.has_value());
    EXPECT_FALSE(gd.multiToken.has_value());
    EXPECT_EQ(gd.multiAuthKey, 0);
    ASSERT_TRUE(gd.shutampDeck.has_value());
    EXPECT_EQ(*gd.shutampDeck, (std::array<int, 5>{0, 0, 0, 0, 0}));

    gd.multiServerIp = "127.0.0.1";
    gd.multiServerPort = 9100;
    gd.multiToken = "match-token";
    gd.multiAuthKey = -12345;
    // The zero in the middle is an empty slot. It has to keep its position, since closing the gap
    // would move 14 and 15 to other slots.
    gd.shutampDeck = std::array<int, 5>{11, 12, 0, 14, 15};
    gd.SaveMultiGameInfo();
  }
  Restart();
  {
    GameData& gd = GameData::Instance();
    EXPECT_FALSE(gd.multiServerIp.has_value());  // only the rejoin check reads them
    EXPECT_TRUE(gd.LoadMultiGameInfo());
    EXPECT_EQ(gd.multiServerIp, "127.0.0.1");
    EXPECT_EQ(gd.multiServerPort, 9100);
    EXPECT_EQ(gd.multiToken, "match-token");
    EXPECT_EQ(gd.multiAuthKey, -12345);
    EXPECT_EQ(*gd.shutampDeck, (std::array<int, 5>{11, 12, 0, 14, 15}));

    gd.ClearMultiGameInfo();
  }
  Restart();
  GameData& gd = GameData::Instance();
  EXPECT_TRUE(gd.LoadMultiGameInfo());
  // An unset optional never equals a plain value, so these comparisons also prove that the address
  // and token are set again after clearing, unlike on a first start where has_value() is false.
  EXPECT_EQ(gd.multiServerIp, "");
  EXPECT_EQ(gd.multiServerPort, 0);
  EXPECT_EQ(gd.multiToken, "");
  EXPECT_EQ(gd.multiAuthKey, 0);
  // The stamps of the last match stay stored.
  EXPECT_EQ(*gd.shutampDeck, (std::array<int, 5>{11, 12, 0, 14, 15}));
}

// The whole text has to be a number within the int range. "12ab" starts with digits but is refused
// as a whole and leaves the key at 0, and 99999999999 exceeds 2147483647. In both cases the load
// returns false instead of throwing.
TEST_F(GameDataLogin, UnreadableMatchKeyCountsAsNoInterruptedMatch) {
  credentials().Set("authKey", "12ab");
  GameData& gd = GameData::Instance();
  EXPECT_FALSE(gd.LoadMultiGameInfo());
  EXPECT_EQ(gd.multiAuthKey, 0);
  credentials().Set("authKey", "99999999999");  // past the int range
  EXPECT_FALSE(gd.LoadMultiGameInfo());
}

TEST_F(GameDataLogin, SaveMultiGameInfoWithoutStampsWritesEmptySlots) {
  GameData& gd = GameData::Instance();
  ASSERT_FALSE(gd.shutampDeck.has_value());
  gd.SaveMultiGameInfo();
  // The fallback of -1 separates a slot stored as 0 from one that was never written. The same
  // trick is used for the zero values after Clear().
  EXPECT_EQ(settings().GetInt("multiShutamp3", -1), 0);
}

// Fills the account, wipes it and checks three places in turn: the fields in memory, both stores,
// and a restarted instance. The bundle flag is the one to watch, because it is true on a first
// start but false after Clear(). That 0 is also stored, so it stays false after the restart.
TEST_F(GameDataLogin, ClearWipesTheAccountAndWritesFirstStartValues) {
  GameData& gd = GameData::Instance();
  gd.deviceKey = "dk-0123456789abcdef";
  gd.userId = 77;
  gd.encryptUserId = "X";
  gd.token = "tok";
  gd.gameTransactionId = 5;
  gd.contractVerId = 4;
  gd.teamShowFlag = 1;
  gd.instructTutorial = false;
  gd.enableBgmIntro = false;
  gd.enableLotteryEffect = false;
  gd.needDispButton = true;
  gd.selectScene = TitleSceneIds::SHOP;
  gd._userData->memberId = 9;
  gd.multiToken = "mt";
  gd.Save();
  gd.SaveMultiGameInfo();
  settings().SetInt("optionVolumeBgm", 3);  // an option of the settings screen
  // Keeps the earlier object for comparison: Clear() has to put a new one in its place, so code
  // that holds the old pointer does not see the reset.
  auto oldInfo = gd._userInfo;

  gd.Clear();

  EXPECT_EQ(gd.deviceKey, "");
  EXPECT_EQ(gd.userId, 0);
  EXPECT_EQ(gd.encryptUserId, "-");
  EXPECT_EQ(gd.token, "");
  EXPECT_EQ(gd.gameTransactionId, 0);
  EXPECT_TRUE(gd.instructTutorial);
  EXPECT_FALSE(gd.enableDownloadBundle);
  EXPECT_TRUE(gd.enableBgmIntro);
  EXPECT_TRUE(gd.enableLotteryEffect);
  EXPECT_NE(gd._userInfo, oldInfo);
  EXPECT_EQ(gd._userData->memberId, 0);
  ASSERT_TRUE(gd._cardLevelUpInfoList);
  EXPECT_EQ(gd._cardLevelUpInfoList->size(), 0u);
  // Fields outside the account keep their values.
  EXPECT_TRUE(gd.needDispButton);
  EXPECT_EQ(gd.selectScene, TitleSceneIds::SHOP);

  EXPECT_FALSE(settings().HasKey("optionVolumeBgm"));
  EXPECT_FALSE(credentials().Get("multiToken").has_value());
  EXPECT_FALSE(credentials().Get("authKey").has_value());
  EXPECT_EQ(settings().GetInt("userId0", -1), 0);
  EXPECT_EQ(settings().GetString("userId1"), "-");
  EXPECT_EQ(settings().GetInt("contractVerId"), 1);
  EXPECT_EQ(settings().GetInt("privacyPolicyVerId"), 1);
  EXPECT_EQ(settings().GetInt("collection"), 15);
  EXPECT_EQ(settings().GetInt("oshimenId", -1), 0);
  EXPECT_EQ(settings().GetInt("homeLockId", -1), 0);
  EXPECT_EQ(settings().GetInt("tutrial"), 1);
  EXPECT_EQ(settings().GetInt("bundleDownLoad", -1), 0);

  Restart();
  GameData& again = GameData::Instance();
  EXPECT_FALSE(again.enableDownloadBundle);
  EXPECT_EQ(again.userId, 0);
  EXPECT_EQ(again.deviceKey, "");
}

// Clear() removes the files directly inside the data folder but must neither descend into
// subfolders nor follow links. The files marked "keep" sit where either mistake would destroy
// them.
TEST_F(GameDataLogin, ClearDeletesTopLevelFilesOnly) {
  const fs::path sub = dataDir() / "AssetBundle";
  fs::create_directories(sub);
  WriteFile(dataDir() / "masterVerList", "x");
  WriteFile(dataDir() / "androidSavePurchaseList", "x");
  const fs::path readOnly = dataDir() / "mstIdolCardList";
  WriteFile(readOnly, "x");
  // On POSIX systems deleting a file depends on the rights of its folder and not on those of the
  // file, so a read-only file must go as well while the folder stays writable.
  fs::permissions(readOnly, fs::perms::owner_read);
  fs::permissions(dataDir(), fs::perms::owner_all);
  WriteFile(sub / "package.bin", "keep");
  // Outside the data folder, and a link inside it that points outside.
  const fs::path outside = root() / "outside.txt";
  WriteFile(outside, "keep");
  fs::create_symlink(outside, dataDir() / "link-to-outside");
  const fs::path outsideDir = root() / "outside-dir";
  fs::create_directories(outsideDir);
  WriteFile(outsideDir / "f", "keep");
  fs::create_directory_symlink(outsideDir, dataDir() / "dirlink");

  GameData::Instance().Clear();

  EXPECT_FALSE(fs::exists(dataDir() / "masterVerList"));
  EXPECT_FALSE(fs::exists(dataDir() / "androidSavePurchaseList"));
  EXPECT_FALSE(fs::exists(readOnly));
  // Asks about the link itself. Its target has to survive, which is checked separately below.
  EXPECT_FALSE(fs::is_symlink(dataDir() / "link-to-outside"));
  EXPECT_TRUE(fs::exists(sub / "package.bin"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(outsideDir / "f"));
  // The stores in their subfolders are still usable afterwards.
  EXPECT_EQ(settings().GetString("userId1"), "-");
}

TEST_F(GameDataLogin, ClearWithoutDataFolderStillResetsTheAccount) {
  GameData& gd = GameData::Instance();
  gd.userId = 5;
  // Points the current paths at a folder that does not exist, so there are no files to delete. The
  // fields and stored values must be reset all the same.
  platform::Paths::SetCurrent(platform::Paths(root() / "missing" / "velt36-daifugo", root()));
  gd.Clear();
  EXPECT_EQ(gd.userId, 0);
  EXPECT_EQ(settings().GetInt("userId0", -1), 0);
}

// The flag is a bit mask that starts at 15. Hiding team 2 clears the bit worth 2 and gives 13,
// hiding 99 clears the bit worth 8 and gives 5, and showing team 2 again gives 7. An id without a
// bit, such as 5, changes nothing when set, and ids such as 7 and 0 count as shown whatever the
// mask holds.
TEST_F(GameDataLogin, TeamFlags) {
  GameData& gd = GameData::Instance();
  gd.SetShowMembersFlg(2, false);  // no account yet: nothing changes
  EXPECT_EQ(gd.teamShowFlag, 15);
  gd.userId = 1;
  gd.SetShowMembersFlg(2, false);
  EXPECT_EQ(gd.teamShowFlag, 13);
  gd.SetShowMembersFlg(5, false);
  EXPECT_EQ(gd.teamShowFlag, 13);
  gd.SetShowMembersFlg(99, false);
  EXPECT_EQ(gd.teamShowFlag, 5);
  gd.SetShowMembersFlg(2, true);
  EXPECT_EQ(gd.teamShowFlag, 7);
  EXPECT_TRUE(gd.IsShowMembers(1));
  EXPECT_TRUE(gd.IsShowMembers(2));
  EXPECT_TRUE(gd.IsShowMembers(3));
  EXPECT_FALSE(gd.IsShowMembers(99));
  EXPECT_TRUE(gd.IsShowMembers(7));
  gd.teamShowFlag = 0;
  EXPECT_TRUE(gd.IsShowMembers(0));
  EXPECT_FALSE(gd.IsShowMembers(1));
}

// Pins the boundary: ten characters fail and eleven pass.
TEST_F(GameDataLogin, DeviceKeyCheckNeedsMoreThanTenCharacters) {
  GameData& gd = GameData::Instance();
  gd.deviceKey = "0123456789";
  EXPECT_FALSE(gd.checkDeviceKey());
  gd.deviceKey = "0123456789a";
  EXPECT_TRUE(gd.checkDeviceKey());
}

// The result is the input divided by 100000 and rounded to the nearest whole number, with halves
// going up towards positive infinity. So 150000 (1.5) gives 2, but -150000 (-1.5) gives -1 and
// -250000 gives -2. The case -149999 gives -1, which rules out adding 50000 and cutting off the
// fraction, as that would give 0. The last case lies close to the int64_t limit.
TEST(GameDataRound, TotalSuicidePctgRound) {
  struct Case {
    int64_t in;
    int64_t out;
  };
  for (const Case c :
       {Case{0, 0}, Case{49999, 0}, Case{50000, 1}, Case{149999, 1}, Case{150000, 2},
        Case{1234567, 12}, Case{1250000, 13}, Case{-150000, -1}, Case{-149999, -1}, Case{-50000, 0},
        Case{-250000, -2}, Case{INT64_C(9000000000000000000), INT64_C(90000000000000)}}) {
    EXPECT_EQ(GameData::TotalSuicidePctgRound(c.in), c.out) << c.in;
  }
}

}  // namespace
