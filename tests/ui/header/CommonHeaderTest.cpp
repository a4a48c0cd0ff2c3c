// The common header and footer as the menu's tab switches and frame step
// drive them: the heart countdown and the hearts it implies, the buttons of
// each tab, the idol message, the heart button's confirmation pages and the
// footer's tabs.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Template.h"
#include "ui/PopupFixture.h"
#include "ui/dev/GalleryKit.h"
#include "ui/header/Common_footer.h"
#include "ui/header/Common_header.h"
#include "ui/header/MessageInfoService.h"
#include "ui/header/UseHeartItemConfirm.h"

namespace {

using Clock = std::chrono::system_clock;

// Records what the header asks of the message box.
class RecordingMessageBox : public engine::Component, public MessageInfoService {
 public:
  // Both counts only go up, so a test either expects a running total or compares against a value
  // it saved earlier.
  int shown = 0;
  int hidden = 0;
  void ShowMessageInfo() override { ++shown; }
  void Hide() override { ++hidden; }
};

// Builds a header on the popup canvas around one player object. Tests change that object directly
// and then drive the header by SetData, Show, UpdateSubscription or a frame step, so each test
// decides which path picks the change up.
class CommonHeaderTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    user = std::make_shared<userData>();
    user->playerName = "ほのか";
    user->playerRank = 12;
    user->heartItemCnt = 2;
    user->coin = 300;
    // GameData and the fixture hold the same shared object, so a write through `user` is what the
    // header reads, and hearts the header works out can be read back from `user->heart`.
    GameData::Instance()._userData = user;
    // Set before the header is built, so the header starts out on Home. Tests that need another
    // tab change this and call Show again.
    titleService.current = TitleSceneIds::HOME;
    header = &engine::Instantiate(Common_headerTemplate(), *canvas);
  }

  // The number of heart pictures shown.
  int HeartsShown() const {
    // Counts active pictures without looking at which ones they are, so a gap in the row would not
    // show up here.
    int n = 0;
    for (const auto& h : header->imgHeart)
      n += h->node().activeSelf() ? 1 : 0;
    return n;
  }

  // The server's data with `hearts`, shown by SetData, then the countdown
  // `rest` seconds from its end.
  void Countdown(int hearts, int rest) {
    // SetData runs first so the pictures match the reported hearts; the countdown is then applied
    // on top. Both times are t0, so no time has passed and exactly `rest` seconds remain.
    user->heart = hearts;
    header->SetData(user);
    user->remainSecRSS2 = rest;
    header->UpdateSubscription(t0, t0);
  }

  std::shared_ptr<userData> user;
  Common_header* header = nullptr;
  // A fixed instant keeps the results independent of the machine's clock; only differences from it
  // matter in these tests.
  const Clock::time_point t0 = Clock::time_point(std::chrono::seconds(1'800'000'000));
};

// One heart is still to come for each started 1800 seconds, so the hearts held are 5 minus
// rest/1800 rounded up, and never below 0. With 1800 left one is to come and 4 are held; with 1801
// two are to come and 3 are held.
TEST_F(CommonHeaderTest, TheCountdownShowsTimeAndTheHeartsStillToCome) {
  struct Case {
    int rest;
    const char* time;
    const char* sec;
    int hearts;
  };
  // The cases sit on both sides of the half-hour steps. 9001 seconds would imply minus one heart
  // and gives 0. Hours do not wrap at a day: 200000 seconds is 55 hours, 33 minutes and 20
  // seconds. The seconds have their own text, so the first text ends in a colon.
  for (const Case& c :
       {Case{1800, "0:30:", "00", 4}, Case{1801, "0:30:", "01", 3}, Case{7261, "2:01:", "01", 0},
        Case{9000, "2:30:", "00", 0}, Case{9001, "2:30:", "01", 0}, Case{200000, "55:33:", "20", 0},
        Case{59, "0:00:", "59", 4}}) {
    // Starting from 0 reported hearts leaves the countdown as the sole source of the number
    // checked below.
    Countdown(0, c.rest);
    EXPECT_EQ(header->subscription.txtTime->text, c.time) << c.rest;
    EXPECT_EQ(header->subscription.txtTimeSec->text, c.sec) << c.rest;
    EXPECT_EQ(user->heart, c.hearts) << c.rest;
    EXPECT_EQ(HeartsShown(), c.hearts) << c.rest;
    EXPECT_TRUE(header->subscription.goSubscription->activeSelf()) << c.rest;
  }
}

// The countdown may only raise the count: the result is the larger of the reported hearts and
// those the remaining time implies. Here 7261 seconds imply 0 against 2 held, and 1800 seconds
// imply 4 against 7 held.
TEST_F(CommonHeaderTest, TheCountdownNeverTakesAwayHeartsTheServerReported) {
  Countdown(2, 7261);  // five hearts' worth to run, yet two are held
  EXPECT_EQ(user->heart, 2);
  EXPECT_EQ(HeartsShown(), 2);
  Countdown(7, 1800);  // more than five stay
  EXPECT_EQ(user->heart, 7);
  // The header has five pictures at most to light, so the count in the data and the count on
  // screen differ from here up.
  EXPECT_EQ(HeartsShown(), 5);
}

// Reaching the end does not itself grant the fifth heart; that depends on isAutoHeratRecover. The
// flag is used up by the fill, so a later update past the end changes nothing.
TEST_F(CommonHeaderTest, TheEndOfTheCountdownHidesTheTimerAndMayFillTheHearts) {
  for (bool autoRecover : {false, true}) {
    Countdown(0, 1);
    // Set after Countdown, whose one remaining second already gives 4 hearts, so a fifth can only
    // come from the end of the countdown.
    user->isAutoHeratRecover = autoRecover;
    EXPECT_EQ(user->heart, 4);
    // The second argument is the moment the remaining time counts from: 1.5 seconds later, the 1
    // second that was left has run out.
    header->UpdateSubscription(t0 + std::chrono::milliseconds(1500), t0);
    EXPECT_FALSE(header->subscription.goSubscription->activeSelf());
    EXPECT_EQ(user->heart, autoRecover ? 5 : 4) << autoRecover;
    EXPECT_FALSE(user->isAutoHeratRecover);
    header->UpdateSubscription(t0 + std::chrono::seconds(60), t0);
    EXPECT_EQ(user->heart, autoRecover ? 5 : 4) << "kept until the server says more";
  }
}

// The pictures take the first five hearts and the number takes the rest, with 0 as its floor: 7
// hearts give 5 pictures and "2", while 3 hearts give 3 pictures and "0", not "-2".
TEST_F(CommonHeaderTest, SetDataShowsHeartsAboveFiveAsANumber) {
  struct Case {
    int heart;
    int shown;
    const char* extra;
  };
  for (const Case& c : {Case{7, 5, "2"}, Case{5, 5, "0"}, Case{3, 3, "0"}, Case{0, 0, "0"}}) {
    user->heart = c.heart;
    header->SetData(user);
    EXPECT_EQ(HeartsShown(), c.shown) << c.heart;
    EXPECT_EQ(header->txtHeart->text, c.extra) << c.heart;
  }
  EXPECT_EQ(header->txtRank->text, "12");
  EXPECT_EQ(header->txtHeartItem->text, "2");
  EXPECT_EQ(header->txtCoin->text, "300");
  // SetHeartItem takes finished text, so a capped form such as "99+" is shown as given.
  header->SetHeartItem("99+");
  EXPECT_EQ(header->txtHeartItem->text, "99+");
}

// The heart button is off only in the shop with no heart items, the coin button is off in the
// shop, and the tweet button needs both Home and user type 2.
TEST_F(CommonHeaderTest, EachTabSetsTheButtonsTheTweetAndTheTitle) {
  std::vector<engine::SpritePtr> titles;
  // Each picture is named after its slot, so the sprite's name tells which entry of spTitles the
  // header chose.
  for (int i = 0; i < 5; ++i)
    titles.push_back(ui::dev::kit::Picture("title" + std::to_string(i), 4, 4,
                                           [](int, int) { return engine::Color::white(); }));
  header->spTitles = titles;
  struct Case {
    int tab;
    int items;
    int userType;
    bool heart, coin, tweet;
    const char* title;
  };
  // The order matters for the last case: TITLE has no picture of its own, so it keeps "title4"
  // from the EXCHANGE case before it.
  for (const Case& c : {
           Case{TitleSceneIds::SHOP, 0, 2, false, false, false, "title3"},
           Case{TitleSceneIds::SHOP, 1, 1, true, false, false, "title3"},
           Case{TitleSceneIds::HOME, 0, 2, true, true, true, "title0"},
           Case{TitleSceneIds::HOME, 0, 1, true, true, false, "title0"},
           Case{TitleSceneIds::GACHA, 0, 2, true, true, false, "title2"},
           Case{TitleSceneIds::COLLECTION, 0, 2, true, true, false, "title1"},
           Case{TitleSceneIds::EXCHANGE, 0, 2, true, true, false, "title4"},
           Case{TitleSceneIds::TITLE, 0, 2, true, true, false, "title4"},  // unchanged
       }) {
    titleService.current = c.tab;
    user->heartItemCnt = c.items;
    user->userType = c.userType;
    // The tab is read from the title service and the item count and user type from the player, so
    // all three must be set before Show.
    header->Show(true, c.tab == TitleSceneIds::HOME);
    EXPECT_EQ(header->btnHeart->interactable(), c.heart) << c.tab;
    EXPECT_EQ(header->btnCoin->interactable(), c.coin) << c.tab;
    EXPECT_EQ(header->btnTweet->node().activeSelf(), c.tweet) << c.tab;
    EXPECT_EQ(header->imgTitle->sprite()->name, c.title) << c.tab;
    EXPECT_TRUE(header->node().activeSelf());
  }
  header->Show(false, false);
  EXPECT_FALSE(header->node().activeSelf());
}

// A tab whose title picture is missing shows no title rather than a blank
// plate; the next tab with a picture shows it again.
TEST_F(CommonHeaderTest, ATabWithoutItsTitlePictureShowsNoTitle) {
  // Only slot 0 is filled. GACHA uses slot 2, which is null, so the title's node is switched off;
  // Home must switch it on again as well as set the sprite.
  header->spTitles = {
      ui::dev::kit::Picture("title0", 4, 4, [](int, int) { return engine::Color::white(); }),
      nullptr, nullptr, nullptr, nullptr};
  titleService.current = TitleSceneIds::GACHA;
  header->Show(true, false);
  EXPECT_FALSE(header->imgTitle->node().activeSelf());
  titleService.current = TitleSceneIds::HOME;
  header->Show(true, true);
  EXPECT_TRUE(header->imgTitle->node().activeSelf());
  EXPECT_EQ(header->imgTitle->sprite()->name, "title0");
}

// A player's name is shown as typed and follows a rename on the next frame.
TEST_F(CommonHeaderTest, TheNameIsPlainAndFollowsARename) {
  // Markup in a name must stay literal, or a player could restyle the header by choosing a name.
  // Rich text is therefore off and the tags are part of the expected text.
  user->playerName = "<color=red>ゆい</color>";
  header->Show(true, true);
  EXPECT_FALSE(header->txtName->supportRichText);
  EXPECT_EQ(header->txtName->text, "<color=red>ゆい</color>");
  user->playerName = "ゆいな";
  // No Show or SetData comes after the rename; the frame step alone has to bring the new name in.
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/Common_header/txtName"), "ゆいな");
}

// Adds a recording message box to the header, so tests can count how often a message is shown or
// hidden.
class CommonHeaderMessageTest : public CommonHeaderTest {
 protected:
  void SetUp() override {
    CommonHeaderTest::SetUp();
    // The base fixture's header was built without this box. It is removed at once so that a single
    // header remains under the canvas when the next one is built.
    header->node().DestroyImmediate();
    // The builder has to be registered before Instantiate, because the box is made while the
    // header is being built.
    MessageInfoService::RegisterBuilder([this](engine::Node& slot) -> MessageInfoService* {
      box = &slot.AddComponent<RecordingMessageBox>();
      return box;
    });
    header = &engine::Instantiate(Common_headerTemplate(), *canvas);
    // The builder captures this fixture, so it is unregistered as soon as it has been used and
    // cannot be called after the fixture is gone.
    MessageInfoService::RegisterBuilder(nullptr);
  }
  RecordingMessageBox* box = nullptr;
};

// The header remembers the last id it showed and calls the box only when the id differs, so three
// frames with message 7 count once.
TEST_F(CommonHeaderMessageTest, ANewMessageGoesToTheBoxOnceAndNoneOffersTheTweet) {
  ASSERT_NE(box, nullptr);
  user->userType = userData::idolAccount;
  header->Show(true, true);
  auto message = std::make_shared<userData::oshiIdolMessage>();
  message->messageId = 7;
  user->idolMessage = message;
  ui.Step(3);
  EXPECT_EQ(box->shown, 1);
  EXPECT_EQ(header->messageId, 7);
  EXPECT_FALSE(header->btnTweet->node().activeSelf());
  // The same object gets a new id, which shows that the id, not the pointer, marks a message as
  // new.
  message->messageId = 8;
  ui.Step();
  EXPECT_EQ(box->shown, 2);
  // A tab switch forgets the id, so Home shows the message again.
  header->Show(true, true);
  ui.Step();
  EXPECT_EQ(box->shown, 3);

  user->idolMessage = nullptr;
  // Compared with a saved value because the box may have been hidden on earlier steps too.
  int hidden = box->hidden;
  ui.Step();
  EXPECT_GT(box->hidden, hidden);
  EXPECT_TRUE(header->btnTweet->node().activeSelf());
  // Away from Home the frame step leaves the message alone.
  titleService.current = TitleSceneIds::GACHA;
  header->Show(true, false);
  user->idolMessage = message;
  ui.Step();
  EXPECT_EQ(box->shown, 3);
}

// Calls the handler directly, so the account type is checked there as well and not just by hiding
// the button. Of the three types only 2 makes a sound.
TEST_F(CommonHeaderTest, TheTweetButtonIsForIdolAccountsOnly) {
  for (int type : {1, 2, 3}) {
    user->userType = type;
    manager->CloseAll();
    header->OnTweetMessage();
    EXPECT_EQ(TakeSound(), type == 2 ? "button" : "") << type;
  }
}

// Full hearts are checked before items: 7 hearts with no items still gives HEART_FULL. Below five,
// having no items gives NO_HEART and having some gives HEART_CONFIRM.
TEST_F(CommonHeaderTest, TheHeartButtonOpensThePageForTheHearts) {
  const std::string popup = "Canvas/MenuPopup/UseHeartItemConfirm/";
  struct Case {
    int heart;
    int items;
    const char* page;
  };
  for (const Case& c : {Case{5, 2, "HEART_FULL"}, Case{7, 0, "HEART_FULL"}, Case{0, 0, "NO_HEART"},
                        Case{4, 0, "NO_HEART"}, Case{0, 2, "HEART_CONFIRM"}}) {
    manager->CloseAll();
    // The popup closed above leaves the tree on a frame step, so the next tap opens a new page
    // instead of finding the old one.
    ui.Step();
    user->heart = c.heart;
    user->heartItemCnt = c.items;
    ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnHeart"));
    EXPECT_EQ(TakeSound(), "button");
    for (const char* page : {"HEART_FULL", "HEART_CONFIRM", "NO_HEART"})
      EXPECT_EQ(ui.IsActive(popup + page), std::string(page) == c.page) << c.heart << page;
  }
  // Reads the popup left open by the last case, so the case with 2 items and HEART_CONFIRM has to
  // stay last.
  EXPECT_EQ(ui.TextOf(popup + "HEART_CONFIRM/text_num_before"), "2");
  EXPECT_EQ(ui.TextOf(popup + "HEART_CONFIRM/text_num_after"), "1");
}

TEST_F(CommonHeaderTest, NoHeartItemOffersTheShopAndEitherAnswerCloses) {
  user->heart = 0;
  user->heartItemCnt = 0;
  for (const char* answer : {"btnCancel", "btnOK"}) {
    ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnHeart"));
    ASSERT_TRUE(ui.Tap(std::string("Canvas/MenuPopup/UseHeartItemConfirm/NO_HEART/") + answer));
    ui.Step();
    EXPECT_EQ(ui.Find("Canvas/MenuPopup/UseHeartItemConfirm"), nullptr) << answer;
  }
  // Checked after both passes: the single entry comes from btnOK, and btnCancel adds none.
  EXPECT_EQ(titleService.calls, std::vector<std::string>{"ShowShop"});
}

TEST_F(CommonHeaderTest, TheCoinButtonOpensTheShop) {
  ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnCoin"));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_EQ(titleService.calls, std::vector<std::string>{"ShowShop"});
}

// Each button of the confirmation answers once; the close button answers
// nothing.
TEST_F(CommonHeaderTest, TheConfirmationAnswersOnce) {
  struct Case {
    void (UseHeartItemConfirm::*press)();
    const char* sound;
    std::vector<bool> answers;
  };
  // The first press decides the sound and the answer. OnClose plays "button" but leaves the
  // answers empty, so the caller hears neither yes nor no.
  for (const Case& c : {Case{&UseHeartItemConfirm::OnOK, "button", {true}},
                        Case{&UseHeartItemConfirm::OnCancel, "cancel", {false}},
                        Case{&UseHeartItemConfirm::OnClose, "button", {}}}) {
    auto* confirm = manager->AddChild(nullptr, UseHeartItemConfirmTemplate());
    ASSERT_NE(confirm, nullptr);
    std::vector<bool> answers;
    confirm->ShowConfirm(UseHeartItemConfirm::HEART_CONFIRM,
                         [&answers](bool b) { answers.push_back(b); });
    (confirm->*c.press)();
    EXPECT_EQ(TakeSound(), c.sound);
    // All three are pressed again before the next frame, while the popup still exists; only the
    // first press may count. TakeSound was emptied just above, so any new sound would show.
    confirm->OnOK();
    confirm->OnCancel();
    confirm->OnClose();
    EXPECT_EQ(TakeSound(), "");
    EXPECT_EQ(answers, c.answers);
    ui.Step();
    EXPECT_EQ(ui.Find("Canvas/MenuPopup/UseHeartItemConfirm"), nullptr);
  }
}

class CommonFooterTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    footer = &engine::Instantiate(Common_footerTemplate(), *canvas);
    for (int i = 0; i < Common_footer::TAB_COUNT; ++i) {
      auto pic = [](const std::string& name) {
        return ui::dev::kit::Picture(name, 4, 4, [](int, int) { return engine::Color::white(); });
      };
      const std::string n = std::to_string(i);
      // The order is the look on Home, the look on other tabs and the active look. Names carry the
      // look and the tab, so "other4" is tab 4 as seen away from Home.
      footer->imgSprite[i] = {pic("home" + n), pic("other" + n), pic("active" + n)};
    }
  }
  std::string Look(int i) const { return footer->imgs[i]->sprite()->name; }
  Common_footer* footer = nullptr;
};

// Show takes visibility, the active tab and whether this is Home. The last one picks the look of
// the inactive tabs and also hides the gradation.
TEST_F(CommonFooterTest, TheChosenTabIsActiveAndTheOthersWearTheirTabsLook) {
  footer->Show(true, Common_footer::SHOP, false);
  EXPECT_EQ(Look(3), "active3");
  EXPECT_EQ(Look(0), "other0");
  EXPECT_EQ(Look(4), "other4");
  EXPECT_TRUE(footer->goGradation->activeSelf());
  footer->Show(true, Common_footer::HOME, true);
  EXPECT_EQ(Look(0), "active0");
  EXPECT_EQ(Look(2), "home2");
  EXPECT_FALSE(footer->goGradation->activeSelf());
  footer->Show(true, 9, true);  // no such tab: none active
  for (int i = 0; i < Common_footer::TAB_COUNT; ++i)
    EXPECT_EQ(Look(i), "home" + std::to_string(i));
  footer->Show(false, 0, true);
  EXPECT_FALSE(footer->node().activeSelf());
}

// Every tab calls the title service, even the one already active.
TEST_F(CommonFooterTest, TabsSwitchThroughTheTitleSceneUnlessLocked) {
  footer->Show(true, 0, true);
  for (int i = 0; i < Common_footer::TAB_COUNT; ++i)
    ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab" + std::to_string(i)));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_EQ(titleService.calls, (std::vector<std::string>{"ShowHome", "ShowCollection", "ShowGacha",
                                                          "ShowShop", "ShowExchange:0"}));
  footer->UpdateClick(true);
  // The tap still reaches the button while locked, but it makes no sound and no call, so the count
  // stays at 5 until the lock is lifted.
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab3"));
  EXPECT_EQ(TakeSound(), "");
  EXPECT_EQ(titleService.calls.size(), 5u);
  footer->UpdateClick(false);
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab3"));
  EXPECT_EQ(titleService.calls.size(), 6u);
}

}  // namespace
