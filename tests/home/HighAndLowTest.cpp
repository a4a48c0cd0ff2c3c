// High & Low against the reference server with scripted replies: the
// stakes offered, the lines, the streak's end and its message, the faces
// of the drawn cards, and the locks against a second request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MenuPanels.h"
#include "data/ConstLanguage.h"
#include "data/model/EventRecords.h"
#include "engine/scene/Template.h"
#include "home/highlow/HighAndLow.h"
#include "home/highlow/HighAndLowSerif.h"
#include "services/BuiltinResources.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupKinds.h"
#include "ui/PopupLayer.h"

namespace {

constexpr const char* kPopup = "Canvas/MenuPopup/HighAndLow";

std::string At(const std::string& child) {
  return std::string(kPopup) + "/" + child;
}

// A streak of 0 opens the popup at the stakes or the play button; a higher one opens it in the
// middle of a game, with pot as the chips won so far.
std::shared_ptr<highLowInfo> Info(int chips, int streak, int pot) {
  auto info = std::make_shared<highLowInfo>();
  info->openDt = "開催中";
  info->noticeId = 10;
  info->chipCnt = chips;
  info->consecutiveWinCnt = streak;
  info->payBackCnt = pot;
  return info;
}

// Builds a server reply to a guess. The date text and notice id equal those of Info, so between
// opening and reply only the chips, the streak and the pot can differ.
std::string Reply(bool win, int card, int chips, int streak, int pot) {
  return std::string(R"({"isSuccess":)") + (win ? "true" : "false") + R"(,"resultCardId":)" +
         std::to_string(card) + R"(,"highLowInfo":{"openDt":"開催中",)" +
         R"("noticeId":10,"chipCnt":)" + std::to_string(chips) + R"(,"consecutiveWinCnt":)" +
         std::to_string(streak) + R"(,"payBackCnt":)" + std::to_string(pot) + "}}";
}

// Takes the place of the home tab for the play button: it counts game starts and ignores the other
// calls, so no mode selection opens during the test.
class CountingHome : public HomePanel {
 public:
  void Show(bool) override {}
  void ResetBanner() override {}
  void UpdateAds(MenuDate, MenuDate) override {}
  void OnGameStart() override { ++starts; }
  int starts = 0;
};

class HighAndLowTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // Opens the popup as usual but with a fixed random source, so that the wording is predictable
    // and the tests can expect the "A" lines. The source has to be set before ShowHighAndLow,
    // which already puts a line on screen.
    manager->templates.Register<popup::HighAndLow>(
        HighAndLowTemplate(), [](HighAndLow& popup, std::shared_ptr<highLowInfo> info) {
          popup.random = [] { return 0; };
          popup.ShowHighAndLow(std::move(info));
        });
  }

  // Goes through the static entry point, then lets two frames pass so that the popup is on the
  // stack. Returns null if the stack is empty or its top is another popup, so callers assert
  // before they use it.
  HighAndLow* Open(std::shared_ptr<highLowInfo> info) {
    MenuPopup::ShowHighAndLow(std::move(info));
    ui.Step(2);
    return manager->goStack.empty() ? nullptr
                                    : dynamic_cast<HighAndLow*>(manager->goStack.back().get());
  }

  std::string Line() const { return ui.TextOf(At("serif/txtSerif")); }

  MenuPopup* manager = nullptr;
};

TEST_F(HighAndLowTest, TheChipsDecideThePlayButtonOrTheStakesOffered) {
  struct Case {
    int chips;
    int offered;
  };
  // 9 and 10 lie on either side of the second stake: 9 chips enable one button, 10 enable two.
  // With 0 chips the whole row gives way to the play button.
  for (const Case& c : {Case{0, 0}, Case{9, 1}, Case{10, 2}, Case{100, 3}, Case{5000, 4}}) {
    SCOPED_TRACE(c.chips);
    HighAndLow* popup = Open(Info(c.chips, 0, 0));
    ASSERT_NE(popup, nullptr);
    // No member in the master data: the popup shows at once, faceless.
    EXPECT_TRUE(popup->node().activeSelf());
    EXPECT_EQ(ui.IsActive(At("btnGamePlay")), c.chips == 0);
    EXPECT_EQ(ui.IsActive(At("bet")), c.chips > 0);
    if (c.chips == 0) {
      EXPECT_EQ(Line(), ConstLanguage::serif1A);
    } else {
      for (int i = 0; i < HighAndLow::kBetButtons; ++i)
        EXPECT_EQ(ui.IsInteractable(At("bet/btnBet" + std::to_string(i))), i < c.offered) << i;
      EXPECT_EQ(Line(), ConstLanguage::serif2A);
    }
    EXPECT_EQ(ui.TextOf(At("ready/totalChip")), std::to_string(c.chips));
    // The popup has to be gone before the next case, since the paths and the top of the stack
    // would otherwise still refer to this one.
    popup->Close();
    ui.Step(2);
  }
}

TEST_F(HighAndLowTest, AStakeIsConfirmedAndSentWithTheFirstGuess) {
  // 100 chips less the stake of 10 leave 90. The 15 is the pot, which shows up as the chips won
  // once the streak goes on.
  api.Reply("selectHighLow", Reply(true, 110, 90, 1, 15));
  ASSERT_NE(Open(Info(100, 0, 0)), nullptr);
  ASSERT_TRUE(ui.Tap(At("bet/btnBet1")));
  ui.Step(2);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOKCancel/text_body"),
            "10BETして\nHIGH＆LOWをはじめますか？");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  ui.Step(2);
  ASSERT_TRUE(ui.IsActive(At("hal/btnHigh")));
  EXPECT_EQ(Line(), ConstLanguage::serif4A);
  ASSERT_TRUE(ui.Tap(At("hal/btnHigh")));
  // A double tap sends one request.
  ui.Tap(At("hal/btnHigh"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("win")); }));
  // The result of the second tap is not looked at; the count proves that it sent nothing.
  EXPECT_EQ(api.Count("selectHighLow"), 1);
  EXPECT_EQ(api.Keys("selectHighLow"), R"("betCnt":10,"selectType":1)");
  EXPECT_EQ(Line(), ConstLanguage::serif7A);
  // The streak goes on: the next guess stakes nothing.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("hal/btnHigh")); }));
  EXPECT_EQ(ui.TextOf(At("playing/getChip")), "15");
  api.Reply("selectHighLow", Reply(false, 105, 90, 0, 0));
  ASSERT_TRUE(ui.Tap(At("hal/btnLow")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("btnAgain")); }));
  // High is sent as 1 and low as 2. The stake is 0 because it was already paid with the first
  // guess.
  EXPECT_EQ(api.Keys("selectHighLow"), R"("betCnt":0,"selectType":2)");
}

TEST_F(HighAndLowTest, APopupOpenedInAStreakGuessesAtOnceWithoutAStake) {
  api.Reply("selectHighLow", Reply(true, 111, 90, 5, 35));
  // Four wins are already behind the player, so the reply's streak of 5 is this guess added to
  // them.
  HighAndLow* popup = Open(Info(90, 4, 30));
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(ui.IsActive(At("bet")));
  ASSERT_TRUE(ui.IsActive(At("hal/btnHigh")));
  EXPECT_TRUE(ui.IsActive(At("playing/parentWin")));
  ASSERT_TRUE(ui.Tap(At("hal/btnHigh")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("win")); }));
  EXPECT_EQ(api.Keys("selectHighLow"), R"("betCnt":0,"selectType":1)");
  // The fifth win in a row.
  EXPECT_EQ(Line(), ConstLanguage::serif11A);
}

TEST_F(HighAndLowTest, TheCapEndsTheStreakWithTheChipsItGained) {
  // Ten wins on a stake of 10 from 100 chips end at 160.
  api.Reply("selectHighLow", Reply(true, 111, 160, 0, 0));
  ASSERT_NE(Open(Info(90, 9, 600)), nullptr);
  ASSERT_TRUE(ui.Tap(At("hal/btnHigh")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("win")); }));
  EXPECT_EQ(Line(), ConstLanguage::serif12A);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK/btnOK"); }));
  // The 70 is the difference between the chips in the reply and those held before, 160 - 90. The
  // 600 of the pot does not enter into it.
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "10勝おめでとう！\n70チップ獲得しました。");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("bet")); }));
  EXPECT_EQ(ui.TextOf(At("ready/totalChip")), "160");
}

TEST_F(HighAndLowTest, FacesFollowTheCardIdsAndIdsOutsideTheDeckShowNone) {
  struct Case {
    int id;
    int face;
  };
  // The valid cases fit (hundreds - 1) * 13 + (rest + 1) % 13. For 411 that is 39 + 12 = 51, while
  // for 412 the rest wraps to 0 and gives 39. The ids answered with -1 have a rest of 0 or 14,
  // hundreds of 5 or 10, or a negative sign.
  for (const Case& c : {Case{101, 2}, Case{113, 1}, Case{212, 13}, Case{412, 39}, Case{411, 51},
                        Case{0, -1}, Case{114, -1}, Case{501, -1}, Case{1001, -1}, Case{-101, -1}})
    EXPECT_EQ(HighAndLow::FaceOf(c.id), c.face) << c.id;
}

TEST_F(HighAndLowTest, ALostCardStaysFaceUpUntilAgain) {
  api.Reply("selectHighLow", Reply(false, 412, 99, 0, 0));
  ASSERT_NE(Open(Info(100, 0, 0)), nullptr);
  auto* popup = dynamic_cast<HighAndLow*>(manager->goStack.back().get());
  // Setting the stake and calling ShowPlaying directly skips the confirmation dialog, which has
  // its own test.
  popup->betCnt = 1;
  popup->ShowPlaying();
  ASSERT_TRUE(ui.Tap(At("hal/btnLow")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("btnAgain")); }));
  EXPECT_EQ(ui.SpriteName(At("card/imgCard")), "Trump/trump_face_01_sprite_39");
  EXPECT_FALSE(ui.IsActive(At("card/back")));
  EXPECT_EQ(Line(), ConstLanguage::serif9A);
  // Two more seconds' worth of frames at 60 a second show that no timer turns the card back; only
  // the tap on the button does.
  ui.Step(120);
  EXPECT_FALSE(ui.IsActive(At("card/back")));
  ASSERT_TRUE(ui.Tap(At("btnAgain")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("bet")); }));
  EXPECT_TRUE(ui.IsActive(At("card/back")));
  EXPECT_EQ(ui.TextOf(At("ready/totalChip")), "99");
}

TEST_F(HighAndLowTest, AFailedGuessStaysLockedAndAFailedPayBackUnlocks) {
  api.Fault("selectHighLow", "http500");
  HighAndLow* popup = Open(Info(90, 2, 25));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ui.Tap(At("hal/btnHigh")));
  // A second entry on the stack is the error dialog lying over the popup.
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() > 1; }));
  EXPECT_TRUE(popup->isClickHL);
  EXPECT_FALSE(ui.IsInteractable(At("playing/btnPayOut")));
  manager->goStack.back()->Close();
  ui.Step(2);
  // Called directly to get past the button. The count stays at 1, so the isClickHL lock itself
  // stops a second request.
  popup->OnHighAndLow(true);
  ui.Step(30);
  EXPECT_EQ(api.Count("selectHighLow"), 1);

  api.Fault("payBackHighLow", "http500");
  // The pay-out button is still disabled after the failed guess, so the method is called without
  // it.
  popup->PayBack();
  ui.Step(2);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  // Both conditions are needed: the flag being clear proves nothing until the request has been
  // counted.
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("payBackHighLow") == 1 && !popup->isClickPayBack; }));
}

TEST_F(HighAndLowTest, APayBackReturnsToTheStakes) {
  api.Reply(
      "payBackHighLow",
      R"({"highLowInfo":{"openDt":"開催中","noticeId":10,"chipCnt":115,"consecutiveWinCnt":0,"payBackCnt":0}})");
  HighAndLow* popup = Open(Info(90, 2, 25));
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ui.Tap(At("playing/btnPayOut")));
  ui.Step(2);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOKCancel/text_body"),
            "現在の獲得チップ数で\n払い戻しますか？");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(At("bet")); }));
  // The 115 chips of the reply are the 90 held plus the pot of 25.
  EXPECT_EQ(ui.TextOf(At("ready/totalChip")), "115");
  EXPECT_FALSE(ui.IsActive(At("hal")));
}

TEST_F(HighAndLowTest, ThePlayButtonClosesThePopupAndTakesTheRoadToAMatch) {
  CountingHome home;
  HighAndLow* popup = Open(Info(0, 0, 0));
  ASSERT_NE(popup, nullptr);
  // Set after opening and before the tap, which closes the popup; the popup pointer is not used
  // after that.
  popup->home = &home;
  ASSERT_TRUE(ui.Tap(At("btnGamePlay")));
  ui.Step(2);
  EXPECT_EQ(home.starts, 1);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(HighAndLowTest, LinesTakeTheFirstWordingOutsideThePatternsAndKeepTheFaceWithoutItsPicture) {
  HighAndLowSerif& serif = engine::Instantiate(
      engine::Template<HighAndLowSerif>{"Serif",
                                        [](engine::Node& root) -> HighAndLowSerif& {
                                          auto& s = root.AddComponent<HighAndLowSerif>();
                                          s.imgMember = ui::Image(root, "imgMember", {}, nullptr);
                                          s.txtSerif = ui::Label(root, "txtSerif", {}, 20);
                                          return s;
                                        }},
      canvas);
  auto face = BuiltinResources::LoadSprite("home/dot");
  ASSERT_NE(face, nullptr);
  // Three picture slots with only the first filled, so that a missing picture can be told from a
  // changed one.
  serif.sprites = {face, nullptr, nullptr};
  // Patterns on both sides of the valid range fall back to the "A" wording. Counting starts at 1,
  // as pattern 3 gives the "C" wording below.
  for (int pattern : {0, 6, -1}) {
    serif.pattern = pattern;
    serif.Serif(9);
    EXPECT_EQ(serif.txtSerif->text, ConstLanguage::serif9A) << pattern;
  }
  serif.pattern = 3;
  serif.Serif(1);  // expression 1: the first picture
  EXPECT_EQ(serif.imgMember->sprite(), face);
  serif.Serif(11);  // expression 4, past the three pictures: the face stays
  EXPECT_EQ(serif.imgMember->sprite(), face);
  EXPECT_EQ(serif.txtSerif->text, ConstLanguage::serif11C);
  serif.Serif(99);  // no such line: nothing changes
  EXPECT_EQ(serif.txtSerif->text, ConstLanguage::serif11C);
}

}  // namespace
