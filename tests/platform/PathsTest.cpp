/*
 * Checks where the app's data, cache and settings live and how those folders are created,
 * tightened and emptied. The first tests only compare computed paths, so made-up folders such as
 * /srv/play are enough. The later ones work in a TempDir and read modes and links back through the
 * file system. The deletion tests place a file outside the folder being emptied and require it to
 * survive, since links must be removed without being followed.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::Paths;
using platform_test::TempDir;

// Creates the file or truncates an existing one, and closes it at the end of the statement, so it
// is complete when the caller goes on.
void Touch(const fs::path& p) {
  std::ofstream(p) << "x";
}

TEST(Paths, OverrideKeepsTheAppFolderName) {
  // An override is a base folder and not the data folder itself: data and cache become two
  // siblings below it, told apart by the -cache suffix.
  Paths paths = Paths::Resolve(fs::path("/home/someone"));
  EXPECT_EQ(paths.DataDir(), fs::path("/home/someone/velt36-daifugo"));
  EXPECT_EQ(paths.CacheDir(), fs::path("/home/someone/velt36-daifugo-cache"));
  EXPECT_EQ(paths.SettingsFile(),
            fs::path("/home/someone/velt36-daifugo/settings/settings.sqlite"));
}

TEST(Paths, DataDirArgument) {
  // The value may be a separate argument or follow an equals sign. Both forms act as the same kind
  // of base folder as the override above.
  std::string_view spaced[] = {"daifugo", "--data-dir", "/srv/play"};
  EXPECT_EQ(Paths::FromArgs(spaced).DataDir(), fs::path("/srv/play/velt36-daifugo"));
  std::string_view joined[] = {"daifugo", "--data-dir=/srv/other"};
  EXPECT_EQ(Paths::FromArgs(joined).CacheDir(), fs::path("/srv/other/velt36-daifugo-cache"));
}

TEST(Paths, XdgFoldersAndTheirDefaults) {
  const char* oldHome = std::getenv("HOME");
  // The text is copied before HOME is changed, because a later setenv may invalidate the pointer
  // that getenv returned.
  std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  // A relative value is ignored, so the cache falls back to .cache under HOME, while the absolute
  // data value set above is used.
  setenv("XDG_CACHE_HOME", "relative/not/used", 1);
  setenv("HOME", "/home/u", 1);
  Paths paths = Paths::Resolve();
  EXPECT_EQ(paths.DataDir(), fs::path("/x/data/velt36-daifugo"));
  EXPECT_EQ(paths.CacheDir(), fs::path("/home/u/.cache/velt36-daifugo"));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(Paths::Resolve().DataDir(), fs::path("/home/u/.local/share/velt36-daifugo"));
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(Paths, EnsureCreatedMakesPrivateFolders) {
  TempDir tmp;
  Paths paths = Paths::Resolve(tmp.path());
  ASSERT_TRUE(paths.EnsureCreated());
  struct stat st {};
  ASSERT_EQ(stat(paths.DataDir().c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(paths.CacheDir()));
}

// Folders the stores use that exist already, open to others (a shell's
// mkdir -p made them), are tightened; the folders above them stay.
TEST(Paths, ExistingStoreFoldersAreTightenedAndTheirParentsLeft) {
  TempDir tmp;
  const fs::path base = tmp / "base";
  Paths paths = Paths::Resolve(base);
  const fs::path settings = paths.SettingsFile().parent_path();
  fs::create_directories(settings);
  fs::create_directories(paths.CacheDir());
  // The mode is set explicitly because what create_directories yields depends on the umask of the
  // process running the test.
  for (const fs::path& p : {base, paths.DataDir(), settings, paths.CacheDir()})
    ASSERT_EQ(chmod(p.c_str(), 0755), 0);
  ASSERT_TRUE(paths.EnsureCreated());
  // The settings folder lies below the data folder and is tightened by a call of its own. The base
  // above them must still be 0755 at the end.
  ASSERT_TRUE(platform::MakePrivateDirs(settings));
  // A failed stat gives 0, which matches none of the expected modes, so a missing folder also
  // fails the comparison.
  auto mode = [](const fs::path& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
  };
  EXPECT_EQ(mode(paths.DataDir()), 0700u);
  EXPECT_EQ(mode(paths.CacheDir()), 0700u);
  EXPECT_EQ(mode(settings), 0700u);
  EXPECT_EQ(mode(base), 0755u);
}

TEST(Paths, DeleteFilesDirectlyInKeepsSubfoldersAndNeverFollowsLinks) {
  TempDir tmp;
  fs::path data = tmp / "data";
  fs::path outside = tmp / "outside";
  fs::create_directories(data / "sub");
  fs::create_directories(outside);
  Touch(data / "mstIdolCardList");
  Touch(data / "readonly");
  // Removing a file on POSIX needs write permission on its folder, not on the file, so mode 0400
  // must not keep this one from being deleted.
  chmod((data / "readonly").c_str(), 0400);
  Touch(data / "sub" / "kept");
  Touch(outside / "victim");
  fs::create_symlink(outside / "victim", data / "link-to-file");
  fs::create_directory_symlink(outside, data / "link-to-folder");

  EXPECT_TRUE(platform::DeleteFilesDirectlyIn(data));

  EXPECT_FALSE(fs::exists(data / "mstIdolCardList"));
  EXPECT_FALSE(fs::exists(data / "readonly"));
  // is_symlink looks at the link itself, so this check does not depend on whether the target still
  // exists.
  EXPECT_FALSE(fs::is_symlink(data / "link-to-file"));
  EXPECT_FALSE(fs::is_symlink(data / "link-to-folder"));
  EXPECT_TRUE(fs::exists(data / "sub" / "kept"));
  EXPECT_TRUE(fs::exists(outside / "victim"));
}

TEST(Paths, DeleteTreeRemovesLinksNotTheirTargets) {
  TempDir tmp;
  fs::path tree = tmp / "AssetBundle";
  fs::path outside = tmp / "outside";
  fs::create_directories(tree / "a" / "b");
  fs::create_directories(outside);
  Touch(tree / "a" / "b" / "file");
  Touch(outside / "victim");
  fs::create_directory_symlink(outside, tree / "a" / "link");
  // Without write permission on this folder an ordinary user cannot remove the file inside it, yet
  // DeleteTree is still expected to clear the whole tree.
  chmod((tree / "a" / "b").c_str(), 0500);

  EXPECT_TRUE(platform::DeleteTree(tree));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(outside / "victim"));
  EXPECT_TRUE(platform::DeleteTree(tree));  // already gone
}

TEST(Paths, AvailableBytesOfAnExistingFolder) {
  TempDir tmp;
  auto bytes = platform::AvailableBytes(tmp.path());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_GT(*bytes, 0u);
  // A path that cannot be measured gives no value, which keeps it distinct from a full disk that
  // has 0 bytes left.
  EXPECT_FALSE(platform::AvailableBytes(tmp / "missing").has_value());
}

}  // namespace
