// The header page of the widget galleries as a player uses it: the header
// filled from the page's player, the footer's tabs, the heart button's
// confirmation, the member panel's two other bindings and the copy button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/SceneManager.h"
#include "platform/Clipboard.h"
#include "support/HeadlessApp.h"
#include "support/RecordingClipboard.h"
#include "support/UiDriver.h"
#include "ui/dev/Galleries.h"

namespace {

// Loads the gallery scene as a whole and works through node paths and taps, without touching the
// widgets' own methods.
class HeaderGalleryTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    ui::dev::RegisterHeaderGallery();
    // The clock is fixed before the scene loads, so the countdown starts from a known moment and
    // moves only when a test advances it.
    engine::DateClock::Set(
        std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    auto recording = std::make_unique<platform::RecordingClipboard>();
    // Install takes ownership, so the raw pointer is taken before the move. It stays usable until
    // TearDown installs another clipboard.
    clipboard = recording.get();
    platform::Clipboard::Install(std::move(recording));
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery-header"));
    frames.Step(2);
  }
  void TearDown() override {
    // Clock, clipboard and GameData are shared by the whole process; each is put back so that the
    // next test does not inherit this one's state.
    engine::DateClock::Set(std::nullopt);
    platform::Clipboard::Install(nullptr);
    GameData::TestSeam::ResetInstance();
  }
  support::UiDriver ui{app, frames};
  platform::RecordingClipboard* clipboard = nullptr;
  const std::string header = "Canvas/Common_header/";
  const std::string member = "Canvas/Page/Common_MemberInfo/";
};

TEST_F(HeaderGalleryTest, TheHeaderShowsThePlayerAndItsCountdown) {
  // The tags are part of the name and appear as typed.
  EXPECT_EQ(ui.TextOf(header + "txtName"), "<b>ほのか</b>");
  EXPECT_EQ(ui.TextOf(header + "txtRank"), "27");
  EXPECT_EQ(ui.SpriteName(header + "imgTitle"), "ui/header/title_home");
  EXPECT_EQ(ui.TextOf(header + "btnCoin/txtCoin"), "12345");
  EXPECT_EQ(ui.TextOf(header + "subscription/txtTime"), "1:20:");
  EXPECT_EQ(ui.TextOf(header + "subscription/txtTimeSec"), "00");
  EXPECT_TRUE(ui.IsActive(header + "Hearts/imgHeart2"));
  EXPECT_FALSE(ui.IsActive(header + "Hearts/imgHeart3"));
  EXPECT_TRUE(ui.IsActive(header + "messageInfo/box"));
  EXPECT_EQ(ui.TextOf(header + "messageInfo/box/txtMessage"), "今日もいっしょに大富豪しようね♪");
  // 1:20:00 is 4800 seconds. After 3000 of them 1800 remain, which reads 0:30:00 and lights a
  // further heart.
  engine::DateClock::Advance(std::chrono::seconds(3000));
  ui.Step();
  EXPECT_EQ(ui.TextOf(header + "subscription/txtTime"), "0:30:");
  EXPECT_TRUE(ui.IsActive(header + "Hearts/imgHeart3"));
  // Another 3600 seconds goes 1800 past the end, so the timer disappears and the hearts fill up.
  engine::DateClock::Advance(std::chrono::seconds(3600));
  ui.Step();
  EXPECT_FALSE(ui.IsActive(header + "subscription"));
  EXPECT_TRUE(ui.IsActive(header + "Hearts/imgHeart4")) << "the subscription fills the hearts";
}

// A footer tap must reach the header too: in the shop the coin button goes off, while the heart
// button stays on because the page's player holds heart items.
TEST_F(HeaderGalleryTest, FooterTabsSwitchTheHeader) {
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab3"));
  EXPECT_EQ(ui.TextOf("Canvas/Page/txtTab"), "タブ: ショップ");
  EXPECT_FALSE(ui.IsInteractable(header + "btnCoin"));
  EXPECT_TRUE(ui.IsInteractable(header + "btnHeart"));
  EXPECT_EQ(ui.SpriteName("Canvas/Common_footer/tab3"), "ui/footer/tab_shop_active");
  EXPECT_EQ(ui.SpriteName(header + "imgTitle"), "ui/header/title_shop");
  EXPECT_FALSE(ui.IsActive(header + "btnTweet"));
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab0"));
  EXPECT_TRUE(ui.IsInteractable(header + "btnCoin"));
  // The inactive shop tab now wears its Home look, since the active tab is Home.
  EXPECT_EQ(ui.SpriteName("Canvas/Common_footer/tab3"), "ui/footer/tab_shop_home_normal");
}

// The page previews the cost, 2 items before and 1 after, and cancelling closes it.
TEST_F(HeaderGalleryTest, TheHeartButtonAsksBeforeUsingAnItem) {
  ASSERT_TRUE(ui.Tap(header + "btnHeart"));
  const std::string page = "Canvas/MenuPopup/UseHeartItemConfirm/HEART_CONFIRM/";
  ASSERT_TRUE(ui.IsActive(page));
  EXPECT_EQ(ui.TextOf(page + "text_num_before"), "2");
  EXPECT_EQ(ui.TextOf(page + "text_num_after"), "1");
  ASSERT_TRUE(ui.Tap(page + "btnCancel"));
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/UseHeartItemConfirm"), nullptr);
}

// The panel is bound three times in a row, so each binding must also undo the last: the team icon
// goes off for the other team and has to come back with the sprite binding.
TEST_F(HeaderGalleryTest, TheMemberPanelAndTheCopyButton) {
  EXPECT_EQ(ui.TextOf(member + "txtName"), "春野 ひなた");
  EXPECT_EQ(ui.TextOf(member + "intimacy/txtExp"), "90 Exp");
  EXPECT_EQ(ui.SpriteName(member + "imgTeamIcon"), "ui/member/team_2");
  ASSERT_TRUE(ui.Tap("Canvas/Page/btnOtherTeam"));
  EXPECT_FALSE(ui.IsActive(member + "imgTeamIcon"));
  EXPECT_EQ(ui.TextOf(member + "intimacy/txtExp"), "0 Exp");
  ASSERT_TRUE(ui.Tap("Canvas/Page/btnWithSprite"));
  EXPECT_TRUE(ui.IsActive(member + "imgMemberPhot"));
  EXPECT_EQ(ui.SpriteName(member + "imgTeamIcon"), "ui/member/team_99");
  // This binding shows no intimacy at all, unlike the previous one, which shows it as 0 Exp.
  EXPECT_FALSE(ui.IsActive(member + "intimacy"));

  ASSERT_TRUE(ui.Tap("Canvas/Page/CopyClipboard/btnCopyUserId"));
  // The recorder holds exactly one text, so one tap copies once.
  EXPECT_EQ(clipboard->texts(), std::vector<std::string>{"GLY7Q2K9M"});
  EXPECT_TRUE(ui.IsActive("Canvas/Page/CopyClipboard/goAnimation"));
}

}  // namespace
