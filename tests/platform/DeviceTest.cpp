/*
 * Checks how a locale becomes a language tag, that the device facts and identifier are filled in,
 * how free cache space is reported, and how reachability switches. The cache test first points the
 * current Paths at a temporary folder, which the static Device queries then use.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "platform/Reachability.h"
#include "support/RecordingReachability.h"

namespace {

using platform::Device;

TEST(Device, LanguageFromLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP.UTF-8", "ja-JP"}, {"en_US", "en-US"}, {"de_DE@euro", "de-DE"}, {"C", "en"},
      {"POSIX", "en"},          {"", "en"},         {"C.UTF-8", "en"},       {"x;y", "en"},
  };
  for (auto [locale, tag] : cases)
    EXPECT_EQ(Device::LanguageFromLocale(locale), tag) << locale;
}

TEST(Device, FactsAreFilledIn) {
  EXPECT_STREQ(Device::kAppVersion, "1.0.0");
  EXPECT_FALSE(Device::OperatingSystem().empty());
  EXPECT_FALSE(Device::Model().empty());
}

TEST(Device, IdentifierIsStableAndNotTheMachineId) {
  platform_test::TempDir tmp;
  std::string id = Device::Identifier(tmp / "device-id");
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(Device::Identifier(tmp / "device-id"), id);
  std::ifstream machine("/etc/machine-id");
  std::string machineId;
  std::getline(machine, machineId);
  // Without a readable machine id the string stays empty and there is nothing to compare.
  if (!machineId.empty()) {
    EXPECT_EQ(machineId.find(id), std::string::npos);
  }
}

TEST(Device, FreeSpaceOfTheCacheFolder) {
  platform_test::TempDir tmp;
  platform::Paths::SetCurrent(platform::Paths::Resolve(tmp.path()));
  auto bytes = Device::AvailableCacheBytes();  // the folder does not exist yet
  ASSERT_TRUE(bytes.has_value());
  // Whole mebibytes, rounded down: 3000000 bytes give 2.
  EXPECT_EQ(Device::AvailableCacheMB(), static_cast<int>(*bytes / 1048576u));
}

TEST(Reachability, DesktopSwitchAndRecordingVariant) {
  platform::DesktopReachability desktop;
  EXPECT_TRUE(desktop.IsReachable());
  desktop.SetReachable(false);
  EXPECT_FALSE(desktop.IsReachable());

  platform::RecordingReachability recording;
  recording.SetReachable(false);
  EXPECT_FALSE(recording.IsReachable());
  // Setting the local objects unreachable leaves the shared instance alone, and asking it does not
  // add to the recording object's count of 1.
  EXPECT_TRUE(platform::Reachability::Shared().IsReachable());
  EXPECT_EQ(recording.queries(), 1);
}

}  // namespace
