#include "services/notification/LocalNotification.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/DateClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/Notifications.h"
#include "support/HeadlessApp.h"
#include "support/RecordingNotifications.h"

namespace {

using Clock = std::chrono::system_clock;
// A fixed start, so that fire times can be compared exactly.
const Clock::time_point kNow{std::chrono::hours(480000)};

class LocalNotificationTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    engine::DateClock::Set(kNow);
    mallowfen::Utility::SetApplicationIdentifier("jp.velt36.daifugo");
    // This flag is static and outlives a test; left set, it would turn the next Initialize into a
    // no-op.
    LocalNotification::initialized = false;
    auto r = std::make_unique<platform::RecordingNotifications>();
    // Taken before the move, since Install receives the ownership. It must not be used after
    // TearDown installs nullptr.
    recording = r.get();
    platform::Notifications::Install(std::move(r));
    manager =
        &engine::SceneManager::CreateRoot("LocalNotification").AddComponent<LocalNotification>();
  }
  void TearDown() override {
    // The component goes first, while the notifications and the clock it works with are still in
    // place.
    manager->node().DestroyImmediate();
    platform::Notifications::Install(nullptr);
    engine::DateClock::Set(std::nullopt);
    LocalNotification::initialized = false;
  }
  platform::RecordingNotifications* recording = nullptr;
  LocalNotification* manager = nullptr;
};

TEST_F(LocalNotificationTest, InitializeOncePerRunRegistersTheChannelAndAsksOnce) {
  // Scheduled before Initialize, so that the clearing done there has something to remove.
  LocalNotification::AddScheduledNotification("old", "old", 1, 60, 1);
  LocalNotification::Initialize();
  // The second call must add nothing: one channel, one permission request and one cancel are
  // expected below.
  LocalNotification::Initialize();
  ASSERT_EQ(recording->channels.size(), 1u);
  const auto& channel = recording->channels[0];
  EXPECT_EQ(channel.id, "jp.velt36.daifugo");
  EXPECT_EQ(channel.name, "MallowfenLocalNotificationChannel");
  EXPECT_EQ(channel.description, "MallowfenLocalNotificationChannel");
  EXPECT_EQ(channel.importance, 4);
  EXPECT_EQ(recording->permissionRequests,
            std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});
  EXPECT_EQ(recording->cancels, 1);
  EXPECT_TRUE(recording->Scheduled().empty()) << "old notifications are cleared";
}

TEST_F(LocalNotificationTest, ReminderFiresItsSecondsLaterOnTheDeviceClock) {
  LocalNotification::Initialize();
  LocalNotification::AddScheduledNotification("ハート回復", "ハートが満タンです", 1, 90, 1);
  ASSERT_EQ(recording->Scheduled().size(), 1u);
  const auto n = recording->Scheduled()[0];
  EXPECT_EQ(n.smallIcon, "icon_0");
  EXPECT_EQ(n.number, 1);
  EXPECT_EQ(n.channelId, "jp.velt36.daifugo");
  // One second short of the 90 asked for. The next advance reaches exactly 90, which already
  // counts as due.
  engine::DateClock::Advance(std::chrono::seconds(89));
  // Moving the clock posts nothing by itself; the frame step is what looks for due reminders.
  frames.Step();
  EXPECT_TRUE(recording->posted.empty());
  engine::DateClock::Advance(std::chrono::seconds(1));
  frames.Step();
  ASSERT_EQ(recording->posted.size(), 1u);
  EXPECT_EQ(recording->posted[0].title, "ハート回復");
  EXPECT_EQ(recording->posted[0].text, "ハートが満タンです");
}

TEST_F(LocalNotificationTest, SameReminderTwiceGivesTwoAndClearRemovesAll) {
  LocalNotification::AddScheduledNotification("a", "a", 1, 60, 3);
  // Equal in each argument, yet kept as a second entry rather than replacing the first.
  LocalNotification::AddScheduledNotification("a", "a", 1, 60, 3);
  EXPECT_EQ(recording->Scheduled().size(), 2u);
  LocalNotification::AllClearNotification();
  EXPECT_TRUE(recording->Scheduled().empty());
}

TEST_F(LocalNotificationTest, SecondsAreHeldToAYearAndNotBeforeNow) {
  LocalNotification::AddScheduledNotification("a", "a", 1, -50, 1);
  // The shift is done in 64 bits, as 2^40 would overflow an int. It is cut to 31536000 seconds,
  // which is 365 days of 86400, while -50 is raised to 0 and fires at the current time.
  LocalNotification::AddScheduledNotification("b", "b", 1, int64_t{1} << 40, 2);
  auto list = recording->Scheduled();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].fireTime, kNow);
  EXPECT_EQ(list[1].fireTime, kNow + std::chrono::seconds(31536000));
}

// The desktop stand-in keeps its schedule privately across restarts, posts
// what is due and keeps at most 64.
class DesktopNotificationsTest : public ::testing::Test {
 protected:
  struct Poster : platform::NotificationPoster {
    std::vector<std::string> posted;
    std::vector<uint32_t> removed;
    uint32_t Post(const platform::Notifications::Notification& n) override {
      posted.push_back(n.title);
      // Ids count up from 1 in the order of posting, which is how the restart test knows the id it
      // expects to see removed.
      return static_cast<uint32_t>(posted.size());
    }
    void Remove(uint32_t id) override { removed.push_back(id); }
  };
  void SetUp() override {
    std::random_device rd;
    // The random parent keeps runs apart. The inner folder does not exist yet, so the
    // notifications have to create it themselves.
    folder = std::filesystem::temp_directory_path() / ("notify-" + std::to_string(rd())) / "n";
  }
  void TearDown() override {
    std::error_code ec;
    // Removes the random parent along with the folder. The error_code form does not throw, even
    // when a test created nothing.
    std::filesystem::remove_all(folder.parent_path(), ec);
  }
  platform::Notifications::Notification At(const std::string& title, int seconds) {
    platform::Notifications::Notification n;
    n.title = title;
    n.text = title;
    n.fireTime = kNow + std::chrono::seconds(seconds);
    return n;
  }
  std::filesystem::path folder;
};

TEST_F(DesktopNotificationsTest, ScheduleSurvivesARestartAndDueOnesArePosted) {
  {
    // The inner scope destroys this object before the next one opens the folder, which stands for
    // the restart.
    platform::DesktopNotifications n(folder, std::make_unique<Poster>());
    n.SendNotification(At("later", 100));
    n.SendNotification(At("soon", 10));
  }
  struct stat st {};
  ASSERT_EQ(stat((folder / "schedule.json").c_str(), &st), 0);
  // The mask leaves the permission bits: only the owner may read and write the schedule.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto poster = std::make_unique<Poster>();
  // Owned by the notifications object from the next line on, so it is valid as long as n lives.
  Poster* p = poster.get();
  platform::DesktopNotifications n(folder, std::move(poster));
  ASSERT_EQ(n.Scheduled().size(), 2u);
  // Exactly the fire time of "soon", which is therefore due; "later" has 90 seconds left and stays
  // scheduled.
  n.Step(kNow + std::chrono::seconds(10));
  EXPECT_EQ(p->posted, std::vector<std::string>{"soon"});
  EXPECT_EQ(n.Scheduled().size(), 1u);
  n.CancelAllNotifications();
  // Cancelling also takes back what was already posted, here the id the poster returned for
  // "soon".
  EXPECT_EQ(p->removed, std::vector<uint32_t>{1});
  // A further object over the same folder finds nothing, so the cancel reached the stored schedule
  // as well. No poster is needed to read it.
  EXPECT_TRUE(platform::DesktopNotifications(folder, nullptr).Scheduled().empty());
}

TEST_F(DesktopNotificationsTest, KeepsAtMostSixtyFour) {
  platform::DesktopNotifications n(folder, nullptr);
  // Each later entry fires a second earlier, so the limit is reached with entries that did not
  // arrive in firing order.
  for (int i = 0; i < 70; ++i)
    n.SendNotification(At("n" + std::to_string(i), 1000 - i));
  EXPECT_EQ(n.Scheduled().size(), platform::Notifications::kMaxScheduled);
}

TEST(SessionBusPosterTest, MarkupIsEscapedAndNoBusIsNoFailure) {
  // The ampersands of the new entities must not be escaped again: a bracket becomes &lt; and not
  // &amp;lt;.
  EXPECT_EQ(platform::SessionBusPoster::EscapeMarkup("<b>A&B</b> \"x\""),
            "&lt;b&gt;A&amp;B&lt;/b&gt; &quot;x&quot;");
  // Whether or not a session bus runs here, making and using a poster works.
  platform::SessionBusPoster poster;
  // Posting is tried just without a bus, where the id 0 says that nothing was shown; with a bus it
  // would put a notification on the desktop.
  if (!poster.connected()) {
    platform::Notifications::Notification n;
    EXPECT_EQ(poster.Post(n), 0u);
  }
}

}  // namespace
