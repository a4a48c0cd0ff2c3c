// Picture matching against the reference server with scripted replies: the
// two boards and the lists that fit neither, turns, pairs and their
// messages, and the locks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/Client.h"
#include "data/model/EventRecords.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeServices.h"
#include "home/pelmanism/PelmanismBase.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupKinds.h"
#include "ui/PopupLayer.h"

namespace {

// A list of `n` cards, face down, but for the dispTypes given by place.
std::string List(int n, const std::map<int, int>& disp = {}) {
  // Card i gets its dispType from the map and 0 when it has no entry; a nonzero one also brings
  // reward type 20 and count 100. List(2, {{1, 3}}) gives card 0 with zeros, then card 1 with
  // dispType 3. Keys of n or more are ignored.
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    int d = disp.count(i) ? disp.at(i) : 0;
    s += std::string(i ? "," : "") + R"({"rewardType":)" + (d ? "20" : "0") +
         R"(,"rewardId":0,"rewardCnt":)" + (d ? "100" : "0") + R"(,"dispType":)" +
         std::to_string(d) + "}";
  }
  return s + "]";
}

// The scripted answer to getPictureMatchInfo, in which the days, the turns and the cards vary and
// noticeId stays 12.
std::string Info(int days, int turns, const std::string& list) {
  return R"({"remainDayCnt":)" + std::to_string(days) + R"(,"noticeId":12,"remainOpenCnt":)" +
         std::to_string(turns) + R"(,"pictureCardList":)" + list + "}";
}

// With the default of -1 the reply has no matchingReward at all, as after the first card of a
// pair. 0 is a real value: the failed pair below sends a reward of type 0, the successful ones
// type 20.
std::string Turn(int days, int turns, const std::string& list, int rewardType = -1) {
  std::string s = R"({"remainDayCnt":)" + std::to_string(days) +
                  R"(,"noticeId":12,"remainOpenCnt":)" + std::to_string(turns) +
                  R"(,"pictureCardList":)" + list;
  if (rewardType >= 0)
    s += R"(,"matchingReward":{"rewardType":)" + std::to_string(rewardType) +
         R"(,"rewardId":0,"rewardCnt":100,"discription":"コイン100枚"})";
  return s + "}";
}

class PelmanismTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    home = &engine::Instantiate(HomeTemplate(), canvas);
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // Generic, so that one function serves both board types, which take the same four values.
    auto show = [](auto& popup, int days, int notice, int turns,
                   std::shared_ptr<pictureCardList> list) {
      popup.ShowPelmanism(days, notice, turns, std::move(list));
    };
    manager->templates.Register<popup::PelmanismSmall>(PelmanismSmallTemplate(), show);
    manager->templates.Register<popup::PelmanismLarge>(PelmanismLargeTemplate(), show);
  }
  void TearDown() override {
    HomeServices::Reset();
    ScreenTest::TearDown();
  }

  // Goes the way a player does: the reply is queued first, then the home handler sends the request
  // and picks the board from the answer. Gives null when no board came up.
  PelmanismBase* Open(const std::string& info) {
    api.Reply("getPictureMatchInfo", info);
    // Some tests open several boards, so the wait is for a count above this one; a fixed number
    // would already be met on the second call.
    int before = api.Count("getPictureMatchInfo");
    home->OnPelmanism();
    EXPECT_TRUE(ui.StepUntil(
        [&] { return api.Count("getPictureMatchInfo") > before && !client().currentAPI; }));
    ui.Step(10);
    return Board();
  }
  // Null when the stack is empty or when its top is another kind of popup. Path reads the board's
  // name through this, so it needs a board on top.
  PelmanismBase* Board() const {
    return manager->goStack.empty() ? nullptr
                                    : dynamic_cast<PelmanismBase*>(manager->goStack.back().get());
  }
  // The place counts the centre item, so it differs from the card number after the centre: on the
  // small board card 5 is item6.
  std::string Item(const PelmanismBase& b, int place) const {
    return "Canvas/MenuPopup/" + b.node().name() + "/boardParent/item" + std::to_string(place);
  }
  void TapOk() {
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Path("DialogOK/btnOK")); }));
    ASSERT_TRUE(ui.Tap(Path("DialogOK/btnOK")));
    ui.Step(2);
  }
  std::string Path(const std::string& child) const {
    return "Canvas/MenuPopup/" + Board()->node().name() + "/" + child;
  }

  Home* home = nullptr;
  MenuPopup* manager = nullptr;
};

TEST_F(PelmanismTest, EightCardsMakeTheSmallBoardTwentyFourTheLargeAndOtherCountsNone) {
  for (int n : {0, 7, 9, 23, 16}) {
    SCOPED_TRACE(n);
    // The request was answered in each case, so a null here means the list's length was refused;
    // 16 lies between the two sizes and fits neither.
    EXPECT_EQ(Open(Info(3, 2, List(n))), nullptr);
  }
  for (int n : {8, 24}) {
    SCOPED_TRACE(n);
    PelmanismBase* board = Open(Info(3, 2, List(n)));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->node().name(), n == 8 ? "PelmanismSmall" : "PelmanismLarge");
    const int centre = n == 8 ? 4 : 12;
    // The centre is an item too, so 8 cards make 9 items and 24 make 25.
    ASSERT_EQ(board->pelmanismItems.size(), static_cast<std::size_t>(n + 1));
    for (int place = 0; place <= n; ++place) {
      const PelmanismItem& item = *board->pelmanismItems[static_cast<std::size_t>(place)];
      EXPECT_EQ(item.isCenter, place == centre) << place;
      // Cards are numbered without the centre, which has -1. On the small board place 3 is card 3,
      // place 5 is card 4 and place 8 is card 7.
      EXPECT_EQ(item.index, place == centre ? -1 : (place < centre ? place : place - 1)) << place;
    }
    // Closed before the next size, so that Board finds the new popup on top.
    board->Close();
    ui.Step(2);
  }
}

TEST_F(PelmanismTest, WithoutTurnsTapsDoNothing) {
  PelmanismBase* board = Open(Info(3, 0, List(8)));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(ui.TextOf(Path("txtUntil")), "めくれる回数<color=#FBFF8E> あと0回</color>");
  // The tap itself must land; what is checked is that no request follows within 30 frames.
  ASSERT_TRUE(ui.Tap(Item(*board, 0) + "/btn"));
  ui.Step(30);
  EXPECT_EQ(api.Count("openPictureMatchCard"), 0);
  EXPECT_FALSE(board->pelmanismItems[0]->isOpen);
}

TEST_F(PelmanismTest, AFirstCardFromAnEarlierVisitPairsWithTheNextTurn) {
  PelmanismBase* board = Open(Info(3, 1, List(8, {{2, 4}})));
  ASSERT_NE(board, nullptr);
  // dispType 4 marks an open card still waiting for its partner, so the board starts with card 2
  // as the first half of a pair. Cards with 3 are open as well, but already matched.
  EXPECT_EQ(board->indexs, std::vector<int>{2});
  EXPECT_TRUE(board->pelmanismItems[2]->isOpen);
  api.Reply("openPictureMatchCard", Turn(3, 2, List(8, {{2, 3}, {5, 3}}), 20));
  ASSERT_TRUE(ui.Tap(Item(*board, 6) + "/btn"));  // card 5, after the centre
  ASSERT_TRUE(
      ui.StepUntil([&] { return board->goodEffect && board->goodEffect->node().activeSelf(); }));
  EXPECT_EQ(api.Keys("openPictureMatchCard"), R"("idx":5)");
  EXPECT_TRUE(board->isSuccess);
  TapOk();
  EXPECT_EQ(board->indexs.size(), 0u);
  // Despite its name, isClicked is true while the board accepts a tap and false while it is
  // locked.
  EXPECT_TRUE(board->isClicked);
}

// Cards 0 and 1 are matched from the start, so closing every open card would show up here as well
// as closing too few.
TEST_F(PelmanismTest, AFailedPairClosesExactlyThoseTwoAndLocks) {
  PelmanismBase* board = Open(Info(3, 2, List(8, {{0, 3}, {1, 3}})));
  ASSERT_NE(board, nullptr);
  api.Reply("openPictureMatchCard", Turn(3, 1, List(8, {{0, 3}, {1, 3}, {3, 4}})));
  ASSERT_TRUE(ui.Tap(Item(*board, 3) + "/btn"));
  // The second tap has to wait until the first turn is over and the board accepts taps again.
  ASSERT_TRUE(ui.StepUntil([&] { return board->isClicked; }));
  // Both cards of the turn come back with dispType 2 and a reward of type 0, which makes the pair
  // a failure.
  api.Reply("openPictureMatchCard", Turn(3, 0, List(8, {{0, 3}, {1, 3}, {3, 2}, {6, 2}}), 0));
  ASSERT_TRUE(ui.Tap(Item(*board, 7) + "/btn"));  // card 6
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Path("DialogOK/btnOK")); }));
  EXPECT_EQ(ui.TextOf(Path("DialogOK/text_body")), "残念・・・また明日挑戦してね！");
  TapOk();
  ui.Step(30);
  for (int place : {3, 7})
    EXPECT_FALSE(board->pelmanismItems[static_cast<std::size_t>(place)]->isOpen);
  EXPECT_TRUE(board->pelmanismItems[0]->isOpen);
  EXPECT_TRUE(board->pelmanismItems[1]->isOpen);
  EXPECT_TRUE(ui.IsActive(Item(*board, 3) + "/imgBack"));
  EXPECT_TRUE(ui.IsActive(Item(*board, 7) + "/imgBack"));
  EXPECT_FALSE(board->isClicked);
}

// Six cards are matched and card 6 waits, so card 7 finishes the last pair. The board then stays
// locked although the reply still grants 2 turns.
TEST_F(PelmanismTest, TheLastPairCompletesTheBoard) {
  std::map<int, int> open;
  for (int i = 0; i < 6; ++i)
    open[i] = 3;
  open[6] = 4;
  PelmanismBase* board = Open(Info(3, 1, List(8, open)));
  ASSERT_NE(board, nullptr);
  std::map<int, int> all;
  for (int i = 0; i < 8; ++i)
    all[i] = 3;
  api.Reply("openPictureMatchCard", Turn(3, 2, List(8, all), 20));
  ASSERT_TRUE(ui.Tap(Item(*board, 8) + "/btn"));  // card 7
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Path("DialogOK/btnOK")); }));
  EXPECT_EQ(ui.TextOf(Path("DialogOK/text_body")), "絵合わせコンプリート！\n次回も達成しよう！！");
  TapOk();
  EXPECT_FALSE(board->isClicked);
}

TEST_F(PelmanismTest, TheLargeBoardSaysTheLastDayAndAShortReplyLocks) {
  PelmanismBase* board = Open(Info(0, 2, List(24)));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(
      ui.TextOf(Path("txtUntil")),
      "本日<color=#FBFF8E>１３：５９まで</color>\nめくれる回数 <color=#FBFF8E>あと2回 </color>");
  // 23 cards for a board of 24: the reply is dropped whole, so its turn count of 1 is not taken
  // over either.
  api.Reply("openPictureMatchCard", Turn(0, 1, List(23, {{0, 4}})));
  ASSERT_TRUE(ui.Tap(Item(*board, 0) + "/btn"));
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("openPictureMatchCard") == 1 && !client().currentAPI; }));
  ui.Step(30);
  EXPECT_FALSE(board->isClicked);
  EXPECT_EQ(board->remainOpenCnt, 2);  // the reply changed nothing
  // Turns are left by the board's own count, so it is the lock that keeps this tap from sending a
  // second request.
  ASSERT_TRUE(ui.Tap(Item(*board, 1) + "/btn"));
  ui.Step(30);
  EXPECT_EQ(api.Count("openPictureMatchCard"), 1);
}

}  // namespace
