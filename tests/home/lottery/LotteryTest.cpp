// The lottery: the ticket popup's texts and numbers, the result popup's
// marks, effect and voices, the effect flag of the run, and the home button
// choosing between the two.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/Client.h"
#include "data/GameData.h"
#include "data/model/EventRecords.h"
#include "data/model/userData.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/lottery/Lottery.h"
#include "home/lottery/LotteryScreens.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Checks the two lottery popups on their own and then the home button that chooses between them.
// Info builds the record they show and takes the number of tickets held from the list it is given,
// so the two agree unless a test changes one. LotteryTest puts a popup straight on the canvas and
// records its voices, which shows whether a voice came at once or waited for the effect.
// Dismissing the effect clears a flag in GameData that later popups read, so the fixture restores
// it after each test. LotteryHomeTest goes through the request and the popup manager instead.
std::shared_ptr<lotteryInfo> Info(int days, bool tallying,
                                  std::vector<std::pair<int, bool>> tickets = {}) {
  auto info = std::make_shared<lotteryInfo>();
  info->openDt = "12/1〜12/31";
  info->remainDayCnt = days;
  info->isTallying = tallying;
  info->holdLotteryCnt = static_cast<int>(tickets.size());
  info->maxLotteryCnt = 10;
  info->noticeId = 7;
  info->lotteryList = std::make_shared<lotteryList>();
  for (auto [no, win] : tickets) {
    auto t = std::make_shared<lottery>();
    t->lotteryId = no;
    t->isWin = win;
    info->lotteryList->push_back(t);
  }
  return info;
}

class LotteryTest : public support::ScreenTest {
 protected:
  void TearDown() override {
    // The flag belongs to the whole run, and the dismissal test turns it off. Left off, it would
    // keep the effect from playing in later tests.
    GameData::Instance().enableLotteryEffect = true;
    ScreenTest::TearDown();
  }
  template <class T>
  T& Make(const engine::Template<T>& t) {
    // The popup is made without the manager, so its path starts with "Canvas/Lottery" and not
    // "Canvas/MenuPopup".
    T& popup = engine::Instantiate(t, canvas);
    // The hook has to be replaced before the popup is shown, because a voice may play within that
    // very call. It writes into the fixture, so the popup must not play a voice after the fixture
    // is gone.
    popup.playVoice = [this](int id) { voices.push_back(id); };
    return popup;
  }
  // For example, Row("Lottery", 0, "goHit") gives "Canvas/Lottery/scroll/content/item0/goHit".
  std::string Row(const char* popup, int i, const char* field) const {
    return std::string("Canvas/") + popup + "/scroll/content/item" + std::to_string(i) + "/" +
           field;
  }
  std::vector<int> voices;
};

// Ticket numbers are padded with zeros to eight digits but not cut: 7 becomes 00000007, while
// 123456789 keeps its nine digits. The line with the days to the draw appears with 3 days left and
// is missing during the tallying with 0.
TEST_F(LotteryTest, TheTicketPopupGivesTheDaysTheCountAndEightDigitNumbers) {
  Lottery& tallying = Make(LotteryTemplate());
  tallying.ShowLottery(Info(0, true, {{7, false}, {123456789, false}}));
  EXPECT_EQ(ui.TextOf("Canvas/Lottery/txtDetails"),
            "イベント期間：<color=#FBFF8E>12/1〜12/31</color>");
  EXPECT_EQ(ui.TextOf("Canvas/Lottery/txtLotteryCount"), "あなたの持っている番号　2/10");
  EXPECT_EQ(ui.TextOf(Row("Lottery", 0, "txtLotteryNo")), "00000007");
  EXPECT_EQ(ui.TextOf(Row("Lottery", 1, "txtLotteryNo")), "123456789");
  EXPECT_FALSE(ui.IsActive(Row("Lottery", 0, "goHit")));
  EXPECT_EQ(voices, std::vector<int>{74});
  // The first popup has to go before the second is made, since both are looked up under the same
  // path.
  tallying.node().Destroy();
  ui.Step();

  Make(LotteryTemplate()).ShowLottery(Info(3, false));
  EXPECT_EQ(
      ui.TextOf("Canvas/Lottery/txtDetails"),
      "イベント期間：<color=#FBFF8E>12/1〜12/31</color>\n当選発表まで <color=#FBFF8E>3日</color>");
  EXPECT_EQ(ui.Find("Canvas/Lottery/scroll/content/item0"), nullptr);
}

TEST_F(LotteryTest, WithoutTicketsTheResultPlaysVoice81AndShowsNothingElse) {
  auto info = Info(0, false);
  // The effect is asked for on purpose: having no tickets outranks it, so goFx stays off and the
  // voice does not wait.
  info->isWinEffect = true;
  Make(LotteryResultTemplate()).ShowResult(info);
  EXPECT_EQ(voices, std::vector<int>{81});
  EXPECT_FALSE(ui.IsActive("Canvas/LotteryResult/goFx"));
  EXPECT_EQ(ui.Find("Canvas/LotteryResult/scroll/content/item0"), nullptr);
  EXPECT_EQ(ui.TextOf("Canvas/LotteryResult/txtLotteryCount"), "あなたの持っている番号　0/10");
}

// One win among the tickets is enough for voice 75. Info leaves isWinEffect alone, so the voice
// plays within ShowResult and no step is needed before the check.
TEST_F(LotteryTest, WithoutTheEffectTheVoicePlaysAtOnceAndWinsAreMarked) {
  LotteryResult& popup = Make(LotteryResultTemplate());
  popup.ShowResult(Info(0, false, {{12, false}, {34, true}}));
  EXPECT_EQ(voices, std::vector<int>{75});
  EXPECT_FALSE(ui.IsActive("Canvas/LotteryResult/goFx"));
  EXPECT_FALSE(ui.IsActive(Row("LotteryResult", 0, "goHit")));
  EXPECT_TRUE(ui.IsActive(Row("LotteryResult", 1, "goHit")));
  auto* item = ui.Find("Canvas/LotteryResult/scroll/content/item1")->GetComponent<LotteryItem>();
  // The expected colours are read from the item itself, so the test holds whatever colours the
  // template sets.
  EXPECT_EQ(item->imgBG->color(), item->hitColor);
  auto* miss = ui.Find("Canvas/LotteryResult/scroll/content/item0")->GetComponent<LotteryItem>();
  EXPECT_EQ(miss->imgBG->color(), miss->defaultColor);
}

// The effect goes through a fixed order: it shows silently, the clip plays the voice, and
// isTapEffect then allows the tap that hides it. OnClose turns the effect off for the run only
// after such a dismissal.
TEST_F(LotteryTest, TheEffectPlaysTheVoiceAtItsEventAndIsDismissedOnlyWhenAllowed) {
  auto info = Info(0, false, {{5, true}});
  info->isWinEffect = true;
  LotteryResult& popup = Make(LotteryResultTemplate());
  popup.ShowResult(info);
  EXPECT_TRUE(voices.empty());  // the voice waits for the clip
  ASSERT_TRUE(ui.IsActive("Canvas/LotteryResult/goFx"));
  ui.Step(3);
  ASSERT_TRUE(ui.Tap("Canvas/LotteryResult/goFx"));  // too early: ignored
  EXPECT_TRUE(ui.IsActive("Canvas/LotteryResult/goFx"));
  // By the time the clip allows the tap, it has also played the voice, so both can be checked
  // after a single wait.
  ASSERT_TRUE(ui.StepUntil([&] { return popup.lotteryAnimation->isTapEffect; }));
  EXPECT_EQ(voices, std::vector<int>{75});
  EXPECT_TRUE(ui.IsActive("Canvas/LotteryResult/goFx/win"));
  EXPECT_FALSE(ui.IsActive("Canvas/LotteryResult/goFx/lose"));
  ASSERT_TRUE(ui.Tap("Canvas/LotteryResult/goFx"));
  EXPECT_FALSE(ui.IsActive("Canvas/LotteryResult/goFx"));
  popup.OnClose();
  EXPECT_FALSE(GameData::Instance().enableLotteryEffect);  // dismissed: off for the run
  // The step gives the closed popup a frame to go before another one is made under the same path.
  ui.Step();

  // A later result plays its voice at once.
  voices.clear();
  auto lost = Info(0, false, {{6, false}});
  // The record asks for the effect again, but the cleared flag wins, so voice 76 for a loss plays
  // at once.
  lost->isWinEffect = true;
  Make(LotteryResultTemplate()).ShowResult(lost);
  EXPECT_EQ(voices, std::vector<int>{76});
  EXPECT_FALSE(ui.IsActive("Canvas/LotteryResult/goFx"));
}

// The clip has reached the point where a tap is allowed, but none comes. Closing with the effect
// still showing does not count as dismissing it, so the next result may play it again.
TEST_F(LotteryTest, AnEffectLeftPlayingAtTheCloseKeepsTheFlag) {
  auto info = Info(0, false, {{5, false}});
  info->isWinEffect = true;
  LotteryResult& popup = Make(LotteryResultTemplate());
  popup.ShowResult(info);
  ASSERT_TRUE(ui.StepUntil([&] { return popup.lotteryAnimation->isTapEffect; }));
  EXPECT_EQ(voices, std::vector<int>{76});
  EXPECT_TRUE(ui.IsActive("Canvas/LotteryResult/goFx/lose"));
  popup.OnClose();
  EXPECT_TRUE(GameData::Instance().enableLotteryEffect);
}

class LotteryHomeTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GameData::Instance().instructTutorial = false;
    home = &engine::Instantiate(HomeTemplate(), canvas);
    // The layer is built after the home screen and so already comes later among the canvas's
    // children. No reordering is needed.
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterLotteryPopups(manager->templates);
  }
  void TearDown() override {
    HomeServices::Reset();
    ScreenTest::TearDown();
  }
  Home* home = nullptr;
  MenuPopup* manager = nullptr;
};

// Days left or a running tally lead to the ticket popup. The result needs both 0 days and no
// tally, as in the third case.
TEST_F(LotteryHomeTest, TicketsWhileDaysRemainOrTallyingThenTheResult) {
  struct Case {
    const char* info;
    bool result;
  };
  for (const Case& c :
       {Case{R"({"remainDayCnt":2,"isTallying":false,"holdLotteryCnt":0})", false},
        Case{R"({"remainDayCnt":0,"isTallying":true,"holdLotteryCnt":0})", false},
        Case{R"({"remainDayCnt":0,"isTallying":false,"holdLotteryCnt":0})", true}}) {
    SCOPED_TRACE(c.info);
    api.Reply("getMultiBasicEventInfo", std::string(R"({"lotteryInfo":)") + c.info + "}");
    const int before = api.Count("getMultiBasicEventInfo");
    home->OnLottery();
    ASSERT_TRUE(ui.StepUntil([&] { return !manager->goStack.empty(); }));
    EXPECT_EQ(api.Count("getMultiBasicEventInfo"), before + 1);
    EXPECT_EQ(api.Keys("getMultiBasicEventInfo"), R"("eventType":7)");
    // Both types are checked, so that some other popup, such as an error dialog, does not pass for
    // the ticket popup.
    EXPECT_EQ(dynamic_cast<LotteryResult*>(manager->goStack.back().get()) != nullptr, c.result);
    EXPECT_EQ(dynamic_cast<Lottery*>(manager->goStack.back().get()) != nullptr, !c.result);
    manager->CloseAll();
    ui.Step();
  }
  api.Reply("getMultiBasicEventInfo", R"({})");
  home->OnLottery();
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getMultiBasicEventInfo") == 4 && !client().currentAPI; }));
  ui.Step(10);
  EXPECT_TRUE(manager->goStack.empty());
}

}  // namespace
