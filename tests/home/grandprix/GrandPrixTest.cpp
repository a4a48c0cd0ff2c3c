// The grand prix: the standing and class written from the record, the
// charm's countdown and confirmation, the deck tabs over the player's decks,
// the deck sent as the popup closes and its answer, and the home button.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/Client.h"
#include "collection/deck/CardDeckGP.h"
#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Image.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/grandprix/GrandPrix.h"
#include "home/grandprix/GrandPrixScreens.h"
#include "home/notice/NoticeScreens.h"
#include "support/ScreenTest.h"
#include "ui/DialogNetError.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Drives the grand prix popup through its canvas nodes and checks what the player would see and
// what the client sends. A test prepares a gpInfo record and the player's data, opens the popup
// through MenuPopup, taps nodes or moves the clock, and then reads texts, states and request
// counts by path. The deck id in the player data ties the deck tests together: opening sets it,
// the tabs and the deck pager move it, and closing either sends it or puts the old one back. The
// last tests enter from the home screen, where the record comes from a request instead of being
// handed over.
const std::string kPopup = "Canvas/MenuPopup/GrandPrix/";

// The defaults describe an ordinary open event: a rank, two charms, 250 of 1000 class points (a
// gauge a quarter full) and 86400 seconds, one day, to the end. That is well outside the last
// hour, so the charm asks its normal question. Tests change just the fields they are about, and
// each call builds a new record, so a change does not reach the next case.
std::shared_ptr<gpInfo> Info(int classType = 2) {
  auto i = std::make_shared<gpInfo>();
  i->openDt = "12/1〜12/31";
  i->ownRanking = 3;
  i->totalGpPoint = 4321;
  i->noticeId = 9;
  i->gpTokkoCardName = "夏色マリン";
  i->classType = classType;
  i->cheeringMsg = "がんばれ！";
  i->gpDecItemCnt = 2;
  i->canUseGpDecItem = true;
  i->classPt = 250;
  i->nextClassPt = 1000;
  i->endGpEventRemainSec = 86400;
  return i;
}

class GrandPrixTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fixed time gives the countdowns a known start, which the tests then move with Advance. The
    // setting is static, so TearDown has to take it back or it would carry over into other
    // fixtures.
    engine::DateClock::Set(std::chrono::system_clock::time_point{} + std::chrono::hours(500000));
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // The manager needs the popup's template before ShowGrandPrix can build it, so the
    // registration belongs in the set-up.
    RegisterGrandPrixPopups(manager->templates);
    // The player data is shared through GameData. A charm left running there would show its
    // remaining time and hide the use button, which most tests here expect to see or tap.
    User().remainSecGpItem = 0;
  }
  void TearDown() override {
    engine::DateClock::Set(std::nullopt);
    ScreenTest::TearDown();
  }

  static userData& User() { return *GameData::Instance()._userData; }

  // The player's decks: normal 1, 2 and 5 and second 101 and 102 with a
  // card each, normal 3 and second 103 empty.
  static void FixtureDecks() {
    auto list = std::make_shared<userIdolCardDeckList>();
    for (int id : {1, 2, 3, 5, 101, 102, 103}) {
      auto d = std::make_shared<userIdolCardDeck>();
      d->cardDeckId = id;
      // The type follows from the id: 5 gives type 1, 101 gives type 2.
      d->deckType = id > 100 ? 2 : 1;
      d->userIdolCardList = std::make_shared<userIdolCardList>();
      auto c = std::make_shared<userIdolCard>();
      // An empty deck still has one entry in its card list, but with serial number 0. Deck 3 gets
      // 0 and deck 102 gets 1102, so the popup has to look at the serial and not at the length of
      // the list.
      c->cardSerialNo = id == 3 || id == 103 ? 0 : 1000 + id;
      c->cardId = 10111;
      d->userIdolCardList->push_back(c);
      list->push_back(d);
    }
    // The whole list is replaced, so calling this again undoes whatever a reply has put there.
    GameData::Instance()._userInfo->userIdolCardDeckList = list;
  }

  // Shows the popup, steps once and returns the component on top of the manager's stack. The
  // reference holds only while the popup stays open. The default deck 1 is a normal deck with a
  // card.
  GrandPrix& Open(std::shared_ptr<gpInfo> info, int gpDeck = 1) {
    // The deck must be set before the popup opens, because the popup remembers the id it finds as
    // backUpDeckId and compares with it on closing.
    User().gpCardDeckId = gpDeck;
    MenuPopup::ShowGrandPrix(std::move(info));
    ui.Step();
    auto* popup = dynamic_cast<GrandPrix*>(manager->goStack.back().get());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Closes by way of the manager and not the close button, so no deck is sent. The step gives the
  // scene a frame before the next case opens a popup under the same path.
  void CloseAll() {
    manager->CloseAll();
    ui.Step();
  }

  MenuPopup* manager = nullptr;
};

// A rank of 0 or below counts as no rank and shows a dash in place of the number, while the points
// stay as they are.
TEST_F(GrandPrixTest, TheDetailsGiveThePeriodTheRankAndThePoints) {
  struct Case {
    int ownRanking;
    const char* rank;
  };
  for (const Case& c : {Case{0, "ー位"}, Case{-1, "ー位"}, Case{3, "3位"}}) {
    SCOPED_TRACE(c.ownRanking);
    auto info = Info();
    info->ownRanking = c.ownRanking;
    Open(info);
    EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "がんばれ！");
    EXPECT_EQ(ui.TextOf(kPopup + "txtDetails"),
              std::string("イベント期間：<color=#FBFF8E>12/1〜12/31</color>\n"
                          "現在のランキング：<color=#FBFF8E>") +
                  c.rank + "</color>　累計グランプリPt：<color=#FBFF8E>4321</color>");
    EXPECT_EQ(ui.TextOf(kPopup + "item/txtItemCnt"), "2");
    CloseAll();
  }
}

// Three rules with different limits meet here. Pictures exist for classes 1 to 7, the gauge is
// hidden for class 1 alone, and the charm can be used up to class 4. The fill is classPt /
// nextClassPt held between 0 and 1: 250 / 1000 gives 0.25, 1500 / 1000 gives 1, -20 / 1000 gives
// 0, and a divisor of 0 gives 0.
TEST_F(GrandPrixTest, TheClassPicturesTheGaugeAndTheUseButtonByClass) {
  struct Case {
    const char* what;
    int classType;
    int classPt;
    int nextClassPt;
    bool pictures;
    bool gauge;
    float fill;
    bool useInteractable;
  };
  for (const Case& c : {
           Case{"the highest class: no gauge", 1, 250, 1000, true, false, 0, true},
           Case{"class 4", 4, 250, 1000, true, true, 0.25f, true},
           Case{"class 5: the charm inert", 5, 250, 1000, true, true, 0.25f, false},
           Case{"class 7", 7, 250, 1000, true, true, 0.25f, false},
           Case{"class 0 names no class", 0, 250, 1000, false, true, 0.25f, true},
           Case{"class 8 names no class", 8, 250, 1000, false, true, 0.25f, false},
           Case{"no next class points", 3, 30, 0, true, true, 0, true},
           Case{"past the next class", 3, 1500, 1000, true, true, 1, true},
           Case{"points lost", 3, -20, 1000, true, true, 0, true},
       }) {
    SCOPED_TRACE(c.what);
    auto info = Info(c.classType);
    info->classPt = c.classPt;
    info->nextClassPt = c.nextClassPt;
    GrandPrix& popup = Open(info);
    ui.Step();
    EXPECT_EQ(ui.IsActive(kPopup + "gpClass/imgIcon"), c.pictures);
    EXPECT_EQ(ui.IsActive(kPopup + "gpClass/imgTxt"), c.pictures);
    if (c.pictures) {
      // Class 1 is at index 0. The lookup must stay behind the pictures check, since class 0 would
      // turn -1 into a huge index.
      const auto& sp = popup.spClasses[static_cast<std::size_t>(c.classType - 1)];
      EXPECT_EQ(popup.gpClass.imgIcon->sprite(), sp.iconClass);
      EXPECT_EQ(popup.gpClass.imgTxt->sprite(), sp.txtClass);
    }
    EXPECT_EQ(ui.IsActive(kPopup + "goExp"), c.gauge);
    if (c.gauge) {
      EXPECT_FLOAT_EQ(ui.Fill(kPopup + "goExp/imgExpGauge"), c.fill);
      // The text keeps the raw numbers even where the fill is limited, so a full gauge can read
      // "1500 / 1000" and an empty one "-20 / 1000".
      EXPECT_EQ(ui.TextOf(kPopup + "goExp/txtExp"),
                std::to_string(c.classPt) + " / " + std::to_string(c.nextClassPt));
    }
    // A class too high for the charm leaves the button visible and only makes it inert.
    EXPECT_TRUE(ui.IsActive(kPopup + "item/btnUseItem"));
    EXPECT_EQ(ui.IsInteractable(kPopup + "item/btnUseItem"), c.useInteractable);
    CloseAll();
  }
}

// Minutes are rounded down: 61 seconds show as 1 minute, and two seconds later the 59 left show as
// seconds. While the count runs, neither the use button nor the exchange button is shown.
TEST_F(GrandPrixTest, TheCharmCountsDownInMinutesThenSecondsAndTheButtonComesBack) {
  User().remainSecGpItem = 61;
  User().updateGP = false;
  Open(Info());
  ui.Step();
  EXPECT_EQ(ui.TextOf(kPopup + "item/txtImteUseTime"), "残り 1分");
  EXPECT_FALSE(ui.IsActive(kPopup + "item/btnUseItem"));
  EXPECT_FALSE(ui.IsActive(kPopup + "item/btnExchange"));
  engine::DateClock::Advance(std::chrono::seconds(2));
  ui.Step();
  EXPECT_EQ(ui.TextOf(kPopup + "item/txtImteUseTime"), "残り 59秒");
  // Refreshed player data restart the count from their time.
  User().remainSecGpItem = 61;
  // The raised flag makes the next step take the 61 seconds afresh, so the text goes from 59
  // seconds back to 1 minute. The popup clears the flag itself, so one refresh restarts the count
  // once.
  User().updateGP = true;
  ui.Step();
  EXPECT_EQ(ui.TextOf(kPopup + "item/txtImteUseTime"), "残り 1分");
  EXPECT_FALSE(User().updateGP);
  // Exactly the restarted 61 seconds pass, so the count ends on its limit. The popup writes the 0
  // back into the player data and shows the button again.
  engine::DateClock::Advance(std::chrono::seconds(61));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kPopup + "item/btnUseItem"));
  EXPECT_EQ(User().remainSecGpItem, 0);
}

TEST_F(GrandPrixTest, WithoutCharmsTheExchangeShowsAndTheEventsEndTurnsBothOff) {
  auto info = Info();
  info->gpDecItemCnt = 0;
  // Three seconds let the event end while the popup is open. The exchange button works until then.
  info->endGpEventRemainSec = 3;
  GrandPrix& popup = Open(info);
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kPopup + "item/btnExchange"));
  EXPECT_TRUE(ui.IsInteractable(kPopup + "item/btnExchange"));
  engine::DateClock::Advance(std::chrono::seconds(3));
  ui.Step();
  // The end is reached at 0 exactly, not only after it, and from then on both buttons are inert
  // whatever the number of charms.
  EXPECT_TRUE(popup.disableForced);
  EXPECT_EQ(popup.gpInfo->endGpEventRemainSec, 0);
  EXPECT_FALSE(ui.IsInteractable(kPopup + "item/btnExchange"));
  EXPECT_FALSE(ui.IsInteractable(kPopup + "item/btnUseItem"));
}

TEST_F(GrandPrixTest, TheLastHourWarnsThatTheCharmEndsWithTheEvent) {
  const std::string warning =
      "イベントの終了まで60分を切っています。\n\n「栄光のお守り」を使用すると、イベントの終了と\n"
      "同時に効果が切れますがよろしいですか？";
  const std::string normal =
      "「栄光のお守り」を使用すると\n60分間グランプリPtが減りません。\n\n「栄光のお守り」を使用しま"
      "すか？";
  // The limit is strict: 3540 seconds, 59 minutes, bring the warning, while 3600 seconds, a full
  // hour, still bring the normal question.
  for (auto [left, text] : {std::pair{3540, warning}, std::pair{3600, normal}}) {
    SCOPED_TRACE(left);
    auto info = Info();
    info->endGpEventRemainSec = left;
    Open(info);
    ui.Step();
    ASSERT_TRUE(ui.Tap(kPopup + "item/btnUseItem"));
    ui.Step();
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOKCancel/text_body"), text);
    CloseAll();
  }
}

TEST_F(GrandPrixTest, AUsedCharmShowsTheRepliedRecordAndAFailureTheErrorDialog) {
  Open(Info());
  ui.Step();
  // The reply is set before the tap. It differs from the opening record in its message and its
  // charm count, 1 instead of 2, so the checks can tell that the popup shows the replied record.
  api.Reply("useGpItem", R"({"gpInfo":{"openDt":"12/1〜12/31","ownRanking":1,"totalGpPoint":5000,
    "noticeId":9,"gpTokkoCardName":"x","classType":2,"cheeringMsg":"守られています",
    "gpDecItemCnt":1,"canUseGpDecItem":false,"classPt":0,"nextClassPt":1000,
    "endGpEventRemainSec":80000}})");
  // This tap only opens the question. The request goes out after btnOK.
  ASSERT_TRUE(ui.Tap(kPopup + "item/btnUseItem"));
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.TextOf(kPopup + "txtTitle") == "守られています"; }));
  EXPECT_EQ(api.Count("useGpItem"), 1);
  EXPECT_EQ(ui.TextOf(kPopup + "item/txtItemCnt"), "1");

  api.Fault("useGpItem", "http500");
  ASSERT_TRUE(ui.Tap(kPopup + "item/btnUseItem"));
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  // The error dialog goes on top of the stack and the popup stays open beneath it, so its title
  // can still be read.
  ASSERT_TRUE(ui.StepUntil(
      [&] { return dynamic_cast<DialogNetError*>(manager->goStack.back().get()) != nullptr; }));
  EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "守られています");  // the record kept
}

// A tab moves the deck only if it is of the other kind, and then to the first id of its own kind:
// 5 becomes 101, and going back gives 1, not 5. Ids from 101 count as second and ids below 100 as
// normal, whether or not such a deck exists. With 100 the panels still switch, but the id stays.
TEST_F(GrandPrixTest, TheTabsMoveTheDeckBetweenItsKindsLocally) {
  FixtureDecks();
  struct Case {
    const char* what;
    int deck;
    bool secondShown;
    int afterSecond;
    int afterNormal;
  };
  for (const Case& c : {
           Case{"a normal deck", 5, false, 101, 1},
           Case{"a second deck", 102, true, 102, 1},
           Case{"100 is moved by neither tab", 100, false, 100, 100},
           Case{"an unknown id from 101 counts as second", 150, true, 150, 1},
           Case{"an unknown id below 101 counts as normal", 50, false, 101, 1},
       }) {
    SCOPED_TRACE(c.what);
    GrandPrix& popup = Open(Info(), c.deck);
    EXPECT_EQ(ui.IsActive(kPopup + "deckGPSec"), c.secondShown);
    EXPECT_EQ(ui.IsActive(kPopup + "deckGPNormal"), !c.secondShown);
    EXPECT_EQ(popup.backUpDeckId, c.deck);
    ASSERT_TRUE(ui.Tap(kPopup + "tabSec"));
    EXPECT_EQ(User().gpCardDeckId, c.afterSecond);
    EXPECT_TRUE(ui.IsActive(kPopup + "deckGPSec"));
    EXPECT_FALSE(ui.IsActive(kPopup + "deckGPNormal"));
    ASSERT_TRUE(ui.Tap(kPopup + "tabNormal"));
    EXPECT_EQ(User().gpCardDeckId, c.afterNormal);
    EXPECT_TRUE(ui.IsActive(kPopup + "deckGPNormal"));
    CloseAll();
  }
  // The count covers all cases. Several end on another deck than they opened with, so neither a
  // tab nor CloseAll sends one.
  EXPECT_EQ(api.Count("changeGpIdolCardDeckId"), 0);
}

TEST_F(GrandPrixTest, WithoutTheSecondPanelItsTabDoesNothing) {
  FixtureDecks();
  GrandPrix& popup = Open(Info(), 5);
  // The node is destroyed and the popup's reference cleared, so the popup has no second panel left
  // to switch to.
  popup.deckSec->node().Destroy();
  popup.deckSec = {};
  ui.Step();
  // Called directly instead of through a tap. With the panel present, the second tab would have
  // moved deck 5 to 101.
  popup.OnChangeDeckType(false);
  EXPECT_EQ(User().gpCardDeckId, 5);
  EXPECT_TRUE(ui.IsActive(kPopup + "deckGPNormal"));
}

// A deck is sent if it differs from the one at opening and holds cards. Paging from 2 reaches the
// empty deck 3, so 2 comes back. From 1, the second tab and two pages lead over 101 and 102 to the
// empty 103, so 1 comes back. Going to 101 and returning to 1 is no change.
TEST_F(GrandPrixTest, CloseSendsOnlyAnotherDeckWithCardsAndPutsBackWhatItDoesNotSend) {
  FixtureDecks();
  struct Case {
    const char* what;
    int deck;
    std::vector<const char*> taps;
    const char* sent;  // "" for nothing
    int after;
  };
  for (const Case& c : {
           Case{"no change", 5, {}, "", 5},
           Case{"the next normal deck", 1, {"deckGPNormal/deckNum/btnNext"}, "2", 2},
           Case{"the second deck", 1, {"tabSec"}, "101", 101},
           Case{"the second deck paged", 1, {"tabSec", "deckGPSec/deckNum/btnNext"}, "102", 102},
           Case{"an empty deck", 2, {"deckGPNormal/deckNum/btnNext"}, "", 2},
           Case{"the empty second deck",
                1,
                {"tabSec", "deckGPSec/deckNum/btnNext", "deckGPSec/deckNum/btnNext"},
                "",
                1},
           Case{"there and back", 1, {"tabSec", "tabNormal"}, "", 1},
       }) {
    SCOPED_TRACE(c.what);
    // The count runs on through the loop, so each case compares with its own start.
    const int before = api.Count("changeGpIdolCardDeckId");
    if (*c.sent) api.Reply("changeGpIdolCardDeckId", "{}");
    Open(Info(), c.deck);
    for (const char* tap : c.taps) {
      ASSERT_TRUE(ui.Tap(kPopup + tap));
      ui.Step();
    }
    ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
    if (*c.sent) {
      // Waiting for the count alone would stop while the request is still under way. The call must
      // also have ended, so that its reply has been handled before the deck is checked.
      ASSERT_TRUE(ui.StepUntil([&] {
        return api.Count("changeGpIdolCardDeckId") == before + 1 && !client().currentAPI;
      }));
      EXPECT_EQ(api.Keys("changeGpIdolCardDeckId"), std::string("\"setCardDeckId\":") + c.sent);
    }
    // The extra steps leave time for a request that should not come, which the count below would
    // then show.
    ui.Step(30);
    EXPECT_TRUE(manager->goStack.empty());
    EXPECT_EQ(api.Count("changeGpIdolCardDeckId"), before + (*c.sent ? 1 : 0));
    EXPECT_EQ(User().gpCardDeckId, c.after);
    FixtureDecks();  // a reply brings the server's decks
  }
}

// The chosen deck 101 stays in the player data until the server's refusal arrives, and only then
// does deck 1 return. The popup therefore has to keep the opening id beyond its own close.
TEST_F(GrandPrixTest, ARefusedDeckPutsBackTheDeckThePopupOpenedWith) {
  FixtureDecks();
  api.Reply("changeGpIdolCardDeckId",
            R"({"resultType":1,"resultCode":9,"nextSceneType":1,"dialogMsg":"変更できません"})");
  Open(Info(), 1);
  ASSERT_TRUE(ui.Tap(kPopup + "tabSec"));
  EXPECT_EQ(User().gpCardDeckId, 101);
  ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
  ASSERT_TRUE(ui.StepUntil([&] {
    // The stack can be empty between the popup's close and the dialog, and back() on an empty
    // container is undefined, so emptiness is tested first.
    return !manager->goStack.empty() &&
           dynamic_cast<DialogNetError*>(manager->goStack.back().get()) != nullptr;
  }));
  EXPECT_EQ(api.Keys("changeGpIdolCardDeckId"), R"("setCardDeckId":101)");
  EXPECT_EQ(User().gpCardDeckId, 1);
}

// An empty popup of its own type, so that the cast below can tell which template the manager
// opened.
struct TestRanking : AbstractPopup {};

engine::Template<TestRanking> TestRankingTemplate() {
  return {"TestRanking",
          [](engine::Node& root) -> TestRanking& { return root.AddComponent<TestRanking>(); }};
}

TEST_F(GrandPrixTest, TheRankingButtonCommitsTheDeckThenOpensTheRanking) {
  FixtureDecks();
  // Binds the ranking request to the empty popup. Its fill function does nothing, so the ranking
  // needs no data here.
  manager->templates.Register<popup::Ranking>(TestRankingTemplate(), [](TestRanking&) {});
  api.Reply("changeGpIdolCardDeckId", "{}");
  Open(Info(), 1);
  ASSERT_TRUE(ui.Tap(kPopup + "tabSec"));
  ASSERT_TRUE(ui.Tap(kPopup + "btnRanking"));
  ui.Step();
  ASSERT_FALSE(manager->goStack.empty());
  EXPECT_NE(dynamic_cast<TestRanking*>(manager->goStack.back().get()), nullptr);
  // The ranking takes the popup's place instead of lying on top of it, so this way out must commit
  // the deck just as the close button does.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/GrandPrix"), nullptr);
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("changeGpIdolCardDeckId") == 1; }));
  EXPECT_EQ(api.Keys("changeGpIdolCardDeckId"), R"("setCardDeckId":101)");
}

TEST_F(GrandPrixTest, TheInfoButtonShowsTheEventsNotice) {
  // The fixture registers just the grand prix popups, and the notice opened here needs its own.
  RegisterNoticePopups(manager->templates);
  Open(Info());
  ASSERT_TRUE(ui.Tap(kPopup + "btnInfo"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/EventNotice") != nullptr; }));
  // The id sent is the record's noticeId, 9 in Info.
  EXPECT_EQ(api.Keys("getMstEventNotice"), R"("eventId":9)");
}

// Adds the home screen to the popup fixture. The base set-up runs first and builds the popup
// layer, so the home node comes later among the canvas's children and has to be moved to the front
// of the list.
class GrandPrixHomeTest : public GrandPrixTest {
 protected:
  void SetUp() override {
    GrandPrixTest::SetUp();
    GameData::Instance().instructTutorial = false;
    home = &engine::Instantiate(HomeTemplate(), canvas);
    // The tab lies under the popup layer, as in the menu scene.
    home->node().SetSiblingIndex(0);
  }
  void TearDown() override {
    HomeServices::Reset();
    GrandPrixTest::TearDown();
  }
  Home* home = nullptr;
};

TEST_F(GrandPrixHomeTest, TheButtonAsksForEventTypeNineAndOpensThePopup) {
  // The button follows this flag, but only once the home screen has run, hence the wait before the
  // tap.
  GameData::Instance()._userData->needDispGp = true;
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/Home/eventGrandPrix"); }));
  api.Amend("getMultiBasicEventInfo", R"({"gpInfo":{"cheeringMsg":"開幕","classType":3,
    "openDt":"開催中","nextClassPt":100,"endGpEventRemainSec":100}})");
  ASSERT_TRUE(ui.Tap("Canvas/Home/eventGrandPrix"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup + "txtTitle"); }));
  EXPECT_EQ(api.Keys("getMultiBasicEventInfo"), R"("eventType":9)");
  EXPECT_EQ(ui.TextOf(kPopup + "txtTitle"), "開幕");
}

TEST_F(GrandPrixHomeTest, NoRecordOpensNothingAndAFailureTheErrorDialog) {
  api.Reply("getMultiBasicEventInfo", R"({})");
  // The handler is called directly, so the test does not depend on the button being shown.
  home->OnGrandPrix();
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getMultiBasicEventInfo") == 1 && !client().currentAPI; }));
  // The request has ended by now. The further steps would bring up a popup that opens late.
  ui.Step(10);
  EXPECT_TRUE(manager->goStack.empty());

  api.Fault("getMultiBasicEventInfo", "http500");
  home->OnGrandPrix();
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->goStack.empty(); }));
  EXPECT_NE(dynamic_cast<DialogNetError*>(manager->goStack.back().get()), nullptr);
}

}  // namespace
