/*
 * Exercises the file-backed and in-memory credential stores through Set, Get, Delete and
 * DeleteAll, and checks on disk what the file store leaves behind. Each file test builds its store
 * below a local TempDir, then looks at permission bits, leftover files or the values a store reads
 * back. Refused access shows up as false from Set and as an empty optional from Get, so the tests
 * compare results instead of catching exceptions.
 */
#include "platform/Credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileCredentials;
using platform::MemoryCredentials;
using platform_test::TempDir;

// lstat does not follow a symbolic link, so the bits are those of the entry itself. A failed lstat
// gives 0, which matches none of the expected modes, so a missing file fails the check.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  if (lstat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

TEST(FileCredentials, FileIsUserOnlyInAPrivateFolder) {
  TempDir tmp;
  // Neither level is created by the test, so Set has to make the missing folders.
  fs::path folder = tmp / "data" / "credentials";
  FileCredentials store(folder);
  ASSERT_TRUE(store.Set("deviceKey", "dk-0123456789"));
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(store.File()), 0600u);
  // Only the final file is left: the atomic write cleaned up after itself.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
    ++entries;
  EXPECT_EQ(entries, 1);
}

// A write killed before its rename leaves its temporary file; the next
// start removes it and keeps the store and anything else.
TEST(FileCredentials, LeftoverWritesAreRemoved) {
  TempDir tmp;
  fs::path folder = tmp / "credentials";
  FileCredentials store(folder);
  ASSERT_TRUE(store.Set("deviceKey", "dk-kept"));
  for (const char* name :
       {".credentials-0123456789abcdef.tmp", ".credentials-fedcba9876543210.tmp"})
    std::ofstream(folder / name) << "half a store";
  // Near misses: "xyz" is not a run of 16 hex digits and "notes.tmp" lacks the prefix, so neither
  // counts towards the 2 removed.
  for (const char* name : {".credentials-xyz.tmp", "notes.tmp"})
    std::ofstream(folder / name) << "x";
  EXPECT_EQ(store.RemoveLeftovers(), 2);
  EXPECT_FALSE(fs::exists(folder / ".credentials-0123456789abcdef.tmp"));
  EXPECT_FALSE(fs::exists(folder / ".credentials-fedcba9876543210.tmp"));
  EXPECT_TRUE(fs::exists(folder / ".credentials-xyz.tmp"));
  EXPECT_TRUE(fs::exists(folder / "notes.tmp"));
  EXPECT_EQ(store.Get("deviceKey"), "dk-kept");
}

TEST(FileCredentials, ValuesSurviveANewInstanceAndDeleteWorks) {
  TempDir tmp;
  {
    FileCredentials store(tmp / "c");
    ASSERT_TRUE(store.Set("deviceKey", "dk"));
    // The explicit length 21 is needed: from the literal alone the string would stop at the NUL,
    // after 15 characters.
    ASSERT_TRUE(store.Set("multiToken", std::string("line\nbreak and \0 byte", 21)));
    ASSERT_TRUE(store.Set("authKey", "1234"));
    ASSERT_TRUE(store.Delete("authKey"));
  }
  // The first store is gone by now, so its values can only come from the disk.
  FileCredentials store(tmp / "c");
  EXPECT_EQ(store.Get("deviceKey"), "dk");
  EXPECT_EQ(store.Get("multiToken"), std::string("line\nbreak and \0 byte", 21));
  EXPECT_FALSE(store.Get("authKey").has_value());
  ASSERT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.Get("deviceKey").has_value());
}

TEST(FileCredentials, AFolderOpenToOthersIsMadePrivate) {
  TempDir tmp;
  fs::path folder = tmp / "c";
  fs::create_directories(folder);
  // Set by chmod because the mode create_directories gives depends on the umask.
  chmod(folder.c_str(), 0755);
  FileCredentials store(folder);
  ASSERT_TRUE(store.Set("k", "v"));
  EXPECT_EQ(Mode(folder), 0700u);
}

TEST(FileCredentials, FailedAccessCountsAsAbsent) {
  TempDir tmp;
  // The folder is a symbolic link: refused.
  fs::create_directories(tmp / "elsewhere");
  fs::create_directory_symlink(tmp / "elsewhere", tmp / "link");
  FileCredentials linked(tmp / "link");
  EXPECT_FALSE(linked.Set("k", "v"));
  EXPECT_FALSE(linked.Get("k").has_value());
  // Still empty, so Set did not write through the link before it failed.
  EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));

  // A file that others can read is not trusted.
  FileCredentials store(tmp / "c");
  ASSERT_TRUE(store.Set("k", "v"));
  chmod(store.File().c_str(), 0644);
  EXPECT_FALSE(store.Get("k").has_value());

  // A damaged file.
  chmod(store.File().c_str(), 0600);
  // With the mode back at 0600, only the content can make Get fail. Opening the stream truncates
  // the file but keeps its mode.
  std::ofstream(store.File()) << "zz not hex\n";
  EXPECT_FALSE(store.Get("k").has_value());
}

TEST(MemoryCredentials, FailingStoreAnswersAbsent) {
  MemoryCredentials store;
  ASSERT_TRUE(store.Set("deviceKey", "dk"));
  store.SetFailing(true);
  EXPECT_FALSE(store.Get("deviceKey").has_value());
  EXPECT_FALSE(store.Set("deviceKey", "x"));
  store.SetFailing(false);
  // "dk" and not "x": the failed Set changed nothing, and the failing state only hid the value.
  EXPECT_EQ(store.Get("deviceKey"), "dk");
}

}  // namespace
