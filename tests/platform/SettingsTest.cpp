/*
 * Checks the key and value store that keeps settings in an SQLite file. The usual pattern is to
 * open, write, Save and destroy the store, then open the same file again, so that the values
 * compared come from disk and not from memory. Other tests look at the file itself: its
 * permissions, a path that cannot be opened, and damaged content that must be moved aside
 * unchanged. Getters never report an error; a missing key or a value of another type yields the
 * default passed in.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

using platform::Settings;
using platform_test::TempDir;

TEST(Settings, ValuesSurviveClosingAndReopening) {
  TempDir tmp;
  auto file = tmp / "settings" / "settings.sqlite";
  {
    // The inner block destroys this store before the second Open, so nothing checked afterwards
    // can come from the first object.
    auto s = Settings::Open(file);
    ASSERT_TRUE(s);
    s->SetInt("userId0", 123456);
    s->SetFloat("bgmvolume", 0.25f);
    // The escaped bytes are one three-byte UTF-8 character, which shows that text outside ASCII is
    // stored and read back byte for byte.
    s->SetString("userId1", "ABC-\xe3\x81\x82");
    s->SetString("empty", "");
    s->SetInt("overwritten", 1);
    // A second write to a key replaces the first, so 2 is expected after reopening.
    s->SetInt("overwritten", 2);
    s->SetInt("gone", 7);
    s->DeleteKey("gone");
    EXPECT_TRUE(s->Save());
  }
  auto s = Settings::Open(file);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("userId0"), 123456);
  EXPECT_FLOAT_EQ(s->GetFloat("bgmvolume"), 0.25f);
  EXPECT_EQ(s->GetString("userId1"), "ABC-\xe3\x81\x82");
  EXPECT_TRUE(s->HasKey("empty"));
  // An empty string counts as a stored value, so the getter returns it and not the "-" default.
  EXPECT_EQ(s->GetString("empty", "-"), "");
  EXPECT_EQ(s->GetInt("overwritten"), 2);
  EXPECT_FALSE(s->HasKey("gone"));
}

TEST(Settings, TheStoreAndItsSideFilesAreTheOwnersOnly) {
  TempDir tmp;
  auto file = tmp / "settings" / "settings.sqlite";
  // With this umask a file created in the ordinary way with mode 0666 comes out as 0644. A result
  // of 0600 therefore has to come from the store and not from the environment of the test run.
  mode_t old = ::umask(022);
  {
    auto s = Settings::Open(file);
    ASSERT_TRUE(s);
    s->SetInt("userId0", 1);
    EXPECT_TRUE(s->Save());
    // The empty suffix stands for the store file itself; the other two are the write-ahead log and
    // shared memory files that SQLite keeps beside it.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      auto path = file.string() + suffix;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;  // a side file may be gone already
      EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
  }
  // A store left readable by others is tightened when opened.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  // The returned store is destroyed at the end of this statement, so the mode read below is what
  // opening and closing left behind.
  EXPECT_TRUE(Settings::Open(file));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::umask(old);
}

TEST(Settings, AbsentKeysAndOtherTypesGiveTheDefault) {
  auto s = Settings::OpenInMemory();
  // The text looks like a number on purpose: GetInt must not convert it and gives -1, while HasKey
  // ignores the type and still finds the key.
  s->SetString("authKey", "42");
  EXPECT_EQ(s->GetInt("authKey", -1), -1);
  EXPECT_FLOAT_EQ(s->GetFloat("authKey", 0.5f), 0.5f);
  EXPECT_TRUE(s->HasKey("authKey"));
  EXPECT_EQ(s->GetInt("missing", 15), 15);
  EXPECT_EQ(s->GetString("missing", "-"), "-");
}

TEST(Settings, DeleteAllEmptiesTheFile) {
  TempDir tmp;
  auto file = tmp / "s.sqlite";
  {
    auto s = Settings::Open(file);
    ASSERT_TRUE(s);
    s->SetInt("a", 1);
    s->SetString("b", "x");
    // Saving first puts both rows into the file, so DeleteAll has stored data to remove. The
    // second Save then makes the removal last until the store is reopened.
    s->Save();
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("a"));
    s->Save();
  }
  auto s = Settings::Open(file);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->HasKey("a"));
  EXPECT_FALSE(s->HasKey("b"));
}

TEST(Settings, KeysAreDataNotSql) {
  TempDir tmp;
  auto file = tmp / "s.sqlite";
  auto s = Settings::Open(file);
  ASSERT_TRUE(s);
  // Pasted into a statement as text, this key would end the string literal early and drop the
  // table. Bound as data it is just an odd name, and the same name must find 5 again after
  // reopening.
  s->SetInt("x'); DROP TABLE settings; --", 5);
  s->Save();
  s.reset();
  s = Settings::Open(file);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetInt("x'); DROP TABLE settings; --"), 5);
}

TEST(Settings, UnopenableFileIsReportedByName) {
  TempDir tmp;
  std::string error;
  // The message has to contain the path. A folder is also the case where recovery must hold back:
  // it cannot be opened as a store, but it must stay where it is.
  auto s = Settings::Open(tmp.path(), &error);  // a folder, not a file
  EXPECT_FALSE(s);
  EXPECT_NE(error.find(tmp.path().string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(tmp.path()));  // not taken for a damaged store
}

// Reads in binary mode so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store SQLite cannot read is moved aside, never read again nor deleted,
// and a fresh store with the defaults takes its place; a line says so.
TEST(Settings, DamagedStoreIsKeptAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    bool realStore;  // a store with values whose header was then overwritten
  };
  // The two rows cover a file that never was a database and a real one whose beginning has been
  // destroyed.
  for (const Case& c : {Case{"text", false}, Case{"overwritten header", true}}) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    auto file = tmp / "settings" / "settings.sqlite";
    if (c.realStore) {
      auto s = Settings::Open(file);
      ASSERT_TRUE(s);
      s->SetInt("userId0", 77);
      ASSERT_TRUE(s->Save());
      // Closes the database first, so the overwrite below lands on a finished file that no
      // connection is still using.
      s.reset();
      // Opening for both reading and writing keeps the existing content. Only the first 16 bytes
      // change, which is the length of the signature at the start of every SQLite file; the rest
      // stays a real database.
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.write("damaged damaged!", 16);
    } else {
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << std::string(5000, 'x');
    }
    // Taken before Open runs, so the file found aside later can be compared with the exact damaged
    // bytes.
    const std::string damaged = ReadAll(file);

    ::testing::internal::CaptureStderr();
    std::string error;
    auto s = Settings::Open(file, &error);
    // The capture spans just the Open call, so `said` holds what opening the damaged file printed.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->HasKey("userId0"));
    EXPECT_EQ(s->GetInt("userId0", -1), -1);
    // Finding the defaults is not enough: the replacement store must also take a value and still
    // have it after another opening.
    s->SetInt("userId0", 5);
    EXPECT_TRUE(s->Save());
    s.reset();
    EXPECT_EQ(Settings::Open(file)->GetInt("userId0"), 5);

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      // SQLite side files may have been set aside along with the store, so their suffixes are
      // skipped and only the main file is counted.
      if (name.starts_with("settings.sqlite.damaged-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find(aside[0].string()), std::string::npos) << said;
    EXPECT_NE(said.find("default settings"), std::string::npos) << said;
  }
}

}  // namespace
