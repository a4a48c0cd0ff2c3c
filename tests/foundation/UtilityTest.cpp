/*
 * Checks the remaining helpers of Utility: date texts, file listing and clean-up, file names, and
 * calls to the device. Time zone, clock, cache path and the installed platform objects are state
 * shared by the whole process. The tests therefore set them, read what was recorded, and put them
 * back before they end. File tests work in a temporary folder of their own.
 */
#include "foundation/Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "api/ApiTestSupport.h"
#include "engine/scene/DateClock.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/StorePage.h"
#include "platform/UrlOpener.h"
#include "platform/Vibrator.h"

namespace mallowfen {
namespace {

namespace fs = std::filesystem;

// Runs with the process's time zone set to TZ, restoring it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The value is copied because the setenv call below may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    // An unset TZ has to be removed again rather than set to some text, since the two can select
    // different zones.
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Holds nullopt when TZ was not set at construction.
  std::optional<std::string> old_;
};

TEST(UtilityDates, ServerTimeIsShownInLocalTime) {
  // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC and the epoch shows
  // as 09:00.
  ScopedTimeZone tz("JST-9");
  EXPECT_EQ(Utility::ServerTimeToString(0), "1970.01.01 09:00.00");
  // 2024-02-29 23:59:59.999 UTC
  EXPECT_EQ(Utility::ServerTimeToString(1709251199999.0), "2024.03.01 08:59.59");
  // Destructors run in reverse order: this one brings back JST-9, then the outer one restores the
  // zone from before the test.
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(Utility::ServerTimeToString(1709251199999.0), "2024.02.29 23:59.59");
  EXPECT_EQ(Utility::ServerTimeToString(-1000.0), "1969.12.31 23:59.59");
  // Out-of-range and NaN inputs stay within the calendar rather than failing.
  EXPECT_EQ(Utility::ServerTimeToString(1e300), "2261.07.15 11:33.20");
  // Both limits lie 9,200,000,000 seconds from the epoch, just inside the 9,223,372,036 or so that
  // signed 64-bit nanoseconds can hold. That is why the two clock times, 11:33.20 and 12:26.40,
  // add up to 24 hours.
  EXPECT_EQ(Utility::ServerTimeToString(-1e300), "1678.06.18 12:26.40");
  // NaN is neither above nor below a limit, so it needs a result of its own: the epoch.
  EXPECT_EQ(Utility::ServerTimeToString(std::nan("")), "1970.01.01 00:00.00");
}

TEST(UtilityDates, UrlTimeStampUsesTheLocalClock) {
  ScopedTimeZone tz("JST-9");
  // 1700000000 seconds is 2023-11-14 22:13:20 UTC. Nine hours later it is 07:13:20 on the 15th,
  // which gives the stamp 20231115071320.
  engine::DateClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
  std::string plain = "https://host/AssetVersion.json";
  Utility::UrlAddTimeStamp(plain);
  EXPECT_EQ(plain, "https://host/AssetVersion.json?t=20231115071320");
  std::string query = "https://host/x?a=1";
  // The address already has a query, so the stamp is joined with "&" instead of "?".
  Utility::UrlAddTimeStamp(query);
  EXPECT_EQ(query, "https://host/x?a=1&t=20231115071320");
  engine::DateClock::Set(std::nullopt);
}

class UtilityFilesTest : public testing::Test {
 protected:
  testing_support::TempDir dir;
};

TEST_F(UtilityFilesTest, GetFilesMatchesPatternsDirectlyInTheFolder) {
  // mstB is created before mstA, so the expected order below comes from sorting and not from
  // creation.
  for (const char* name : {"mstB", "mstA", "masterVerList", "other.txt"}) {
    std::ofstream(dir.File(name)) << "x";
  }
  // Both the folder and the file inside it match "mst*". Neither may be listed, as only files
  // directly in the folder count.
  fs::create_directory(dir.File("mstFolder"));
  std::ofstream(dir.File("mstFolder/mstInner")) << "x";
  EXPECT_EQ(Utility::GetFiles(dir.path(), "mst*"),
            (std::vector<std::string>{dir.File("mstA"), dir.File("mstB")}));
  EXPECT_EQ(Utility::GetFiles(dir.path()).size(), 4u);
  EXPECT_EQ(Utility::GetFiles(dir.path(), "").size(), 4u);
  EXPECT_EQ(Utility::GetFiles(dir.path(), "mst?").size(), 2u);
  EXPECT_TRUE(Utility::GetFiles(dir.File("missing")).empty());
}

TEST_F(UtilityFilesTest, BytesRoundTripAndFoldersComeAndGo) {
  // Zero, 255 and a newline would be lost or changed by code that treats the content as text.
  const std::vector<uint8_t> bytes = {0, 1, 2, 255, '\n'};
  const std::string path = dir.File("sub/deeper/blob");
  EXPECT_FALSE(Utility::SaveFileForBytes(path, bytes));  // no folder yet
  EXPECT_TRUE(Utility::ClrateDirectory(dir.File("sub/deeper")));
  EXPECT_TRUE(Utility::ExistsDirectory(dir.File("sub")));
  EXPECT_TRUE(Utility::SaveFileForBytes(path, bytes));
  EXPECT_TRUE(Utility::ExistsFile(path));
  EXPECT_FALSE(Utility::ExistsFile(dir.File("sub")));
  EXPECT_EQ(Utility::LoadFileForBytes(path), bytes);
  EXPECT_EQ(Utility::LoadFileForBytes(dir.File("none")), std::nullopt);
  EXPECT_FALSE(Utility::SaveFileForBytes("", bytes));
  // The folder still holds deeper/blob, so the removal has to be recursive.
  Utility::DeleteDirectory(dir.File("sub"));
  EXPECT_FALSE(Utility::ExistsDirectory(dir.File("sub")));
  Utility::DeleteDirectory(dir.File("sub"));  // already gone: ignored
}

// What a save killed between its temporary file and the rename leaves goes;
// the tables themselves and names that only look alike stay.
TEST_F(UtilityFilesTest, LeftoverSaveFilesAreRemovedAndNothingElse) {
  Utility::SaveCFile(dir.File("mstIdolCard"), "[]", false);
  for (const char* name : {"mstIdolCard.tmp.Ab3xY9", "masterVerList.tmp.000000"})
    std::ofstream(dir.File(name)) << "half";
  // Near misses of the pattern, which is a name, ".tmp." and six letters or digits: "keep-me" has
  // seven characters and a hyphen, "12345" has five, "tmp.ABCDEF" has no name in front, and
  // "mstB.tmp" has no suffix.
  for (const char* name : {"notes.tmp.keep-me", "mstA.tmp.12345", "tmp.ABCDEF", "mstB.tmp"})
    std::ofstream(dir.File(name)) << "x";
  fs::create_directory(dir.File("pack.tmp.ABCDEF"));
  std::ofstream(dir.File("pack.tmp.ABCDEF/inner.tmp.ABCDEF")) << "x";

  EXPECT_EQ(Utility::RemoveLeftoverSaveFiles(dir.path()), 2);
  // GetFiles leaves out folders, so the survival of pack.tmp.ABCDEF is checked separately through
  // the file inside it.
  EXPECT_EQ(Utility::GetFiles(dir.path()),
            (std::vector<std::string>{dir.File("mstA.tmp.12345"), dir.File("mstB.tmp"),
                                      dir.File("mstIdolCard"), dir.File("notes.tmp.keep-me"),
                                      dir.File("tmp.ABCDEF")}));
  EXPECT_TRUE(Utility::ExistsFile(dir.File("pack.tmp.ABCDEF/inner.tmp.ABCDEF")));
  // Without encryption, the newline that saving appends comes back as part of the text.
  EXPECT_EQ(Utility::LoadCFile(dir.File("mstIdolCard"), false), "[]\n");
  EXPECT_EQ(Utility::RemoveLeftoverSaveFiles(dir.File("missing")), 0);
}

TEST(UtilityNames, GetFileName) {
  EXPECT_EQ(Utility::GetFileName("/data/AssetBundle/abc123"), "abc123");
  EXPECT_EQ(Utility::GetFileName("plain"), "plain");
  EXPECT_EQ(Utility::GetFileName("dir/"), "");
  EXPECT_EQ(Utility::GetFileName(""), "");
}

TEST(UtilityDevice, MailerEscapesSubjectAndBody) {
  auto opener = std::make_unique<platform::RecordingUrlOpener>();
  // Install takes ownership, so this raw pointer is fetched before the move. It is valid only
  // until another opener is installed, which is why the checks come before Install(nullptr).
  platform::RecordingUrlOpener* urls = opener.get();
  platform::UrlOpener::Install(std::move(opener));
  platform::StorePage::Install(std::make_unique<platform::StorePage>());
  // An unescaped "&" would begin another mail field. The bracket character becomes its three UTF-8
  // bytes, %E3%80%8C, while "~", "_", "-" and "." stay as they are.
  Utility::OpenMailer("support@example.com", "a b&c", "1.\xE3\x80\x8C\n~_-.");
  Utility::SetApplicationIdentifier("com.example.game");
  // The argument has no effect: the store page opens for the identifier set on the line before,
  // and nothing reaches the URL opener.
  Utility::OpenReviewPage("ignored");
  Utility::OpenWeb("https://example.com/");
  EXPECT_EQ(urls->opened(),
            (std::vector<std::string>{
                "mailto:support@example.com?subject=a%20b%26c&body=1.%E3%80%8C%0A~_-.",
                "https://example.com/"}));
  EXPECT_EQ(platform::StorePage::Shared().opened(), std::vector<std::string>{"com.example.game"});
  platform::UrlOpener::Install(nullptr);
  platform::StorePage::Install(nullptr);
}

TEST(UtilityDevice, VibrateAndStorage) {
  platform::Vibrator::Install(std::make_unique<platform::Vibrator>());
  platform::Vibrator& vibrator = platform::Vibrator::Shared();
  Utility::Vibrate();
  vibrator.SetHasVibrator(false);
  Utility::Vibrate();  // no vibrator: nothing
  // One entry for two calls to Vibrate: the second came after the vibrator was switched off. This
  // is read before Install(nullptr) ends the life of the object behind the reference.
  EXPECT_EQ(vibrator.calls(), std::vector<int64_t>{platform::Vibrator::kDefault});
  platform::Vibrator::Install(nullptr);
  EXPECT_FALSE(Utility::EnableSiwa());
  Utility::SetTemporaryCachePath("");
  EXPECT_EQ(Utility::AvailableStorageMB(), 0);
  Utility::SetTemporaryCachePath(fs::temp_directory_path().string());
  // The same query gave 0 before, so its answer follows the path last set.
  EXPECT_GT(Utility::AvailableStorageMB(), 0);
  Utility::SetTemporaryCachePath("");
}

}  // namespace
}  // namespace mallowfen
