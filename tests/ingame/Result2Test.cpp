/*
 * Drives the whole second result screen with hand-built results and checks which blocks appear,
 * what they say and when OK comes up. Each event in the result may add a block under the scroll
 * content; the blocks exist from Open on but are shown one after another, so texts can be read at
 * once while visibility has to be waited for. Notices open under the popup manager and hold the
 * screen until their OK is tapped. The tests step frames by hand, which makes durations countable,
 * and loops over cases destroy one screen before opening the next under the same path.
 */
#include "ingame/views/Result2/Result2.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ingame/Result2Fixture.h"
#include "ingame/views/Result2/Result2_Element_Oshimen.h"
#include "ingame/views/Result2/Result2_Element_OshimenItem.h"
#include "services/BuiltinResources.h"
#include "ui/number/ImageNumber.h"

namespace {

using mallowfen::daifugo::GameResult;
using mallowfen::daifugo::Result2;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Result2Test : public Result2Fixture {};

// The two taps come without a frame between them, so the button still accepts the second one. The
// finish callback, which raises the finishes counter, must nevertheless run once.
TEST_F(Result2Test, AnEmptyResultShowsNoBlockAndOkAtOnceAndOkFinishesOnce) {
  Open(NewResult());
  frames.Step();
  EXPECT_TRUE(OkShown());
  engine::Node* content = ui.Find(kContent);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->childCount(), 0u);
  ASSERT_TRUE(ui.Tap(std::string(kScreen) + "/btn_ok"));
  ASSERT_TRUE(ui.Tap(std::string(kScreen) + "/btn_ok"));
  frames.Step();
  EXPECT_EQ(finishes, 1);
}

// A null result must be handled like an empty one: nothing to show, and OK at once.
TEST_F(Result2Test, NoResultAtAllStillReachesOk) {
  Open(nullptr);
  frames.Step();
  EXPECT_TRUE(OkShown());
}

// The battle block's rank count: what the ranking text shows frame by frame
// from Show until OK, how many frames it counted, and the hold after it.
TEST_F(Result2Test, TheRankCountsInThirtyFramesOrOneRankAFrame) {
  // A smaller rank is better, so the change is after minus before: 85 - 100 = -15 is a rise, 70 -
  // 10 = 60 a fall. A before of 0 means no earlier rank: the new one stands there at once, with a
  // change of 0 and no count. Fifteen ranks take 15 frames at one each; sixty are spread over 30
  // frames, two at a time.
  struct Case {
    int before, after;
    std::string first;  // the text at once
    int change;         // the rank-change number
    int counted;        // frames in which the text changed
    std::string last;
    bool better;  // level-up sound, effect, 1 s hold
  } cases[] = {
      {0, 120, "120 位", 0, 0, "120 位", false},
      {100, 85, "100 位", -15, 15, "85 位", true},
      {10, 70, "10 位", 60, 30, "70 位", false},
  };
  for (const Case& c : cases) {
    auto r = NewResult();
    r->BasicEventList.push_back(Event(1, "バトル", c.before, c.after));
    Result2& screen = Open(r);
    const std::string rank = Block("Result2_Element_Battle", "text_ranking_value");
    EXPECT_EQ(ui.TextOf(rank), c.first) << c.before;
    auto* number =
        ui.Find(Block("Result2_Element_Battle", "fx_rankup_num"))->GetComponent<ImageNumber>();
    EXPECT_EQ(number->value(), c.change) << c.before;
    // The effect must still be hidden here, since the same node is expected to be active at the
    // end of a rise.
    EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Battle", "fx_rankup")));

    // Starts with the text before any frame, so the number of counted frames is the size less one.
    // Both frame marks stay at -1 when the text does not change.
    std::vector<std::string> seen{ui.TextOf(rank)};
    int frame = 0, firstChange = -1, lastChange = -1;
    bool levelUp = false;
    // Ten seconds at most; if OK has not come by then, the ASSERT after the loop reports it.
    while (!OkShown() && frame < 600) {
      frames.Step();
      ++frame;
      if (sound->se_levelup.IsPlaying()) levelUp = true;
      if (ui.TextOf(rank) != seen.back()) {
        seen.push_back(ui.TextOf(rank));
        if (firstChange < 0) firstChange = frame;
        lastChange = frame;
      }
    }
    ASSERT_TRUE(OkShown()) << c.before;
    EXPECT_EQ(static_cast<int>(seen.size()) - 1, c.counted) << c.before;
    EXPECT_EQ(seen.back(), c.last) << c.before;
    EXPECT_EQ(levelUp, c.better) << c.before;
    EXPECT_EQ(ui.IsActive(Block("Result2_Element_Battle", "fx_rankup")), c.better) << c.before;
    if (c.counted == 0) {
      // 0.6 s and no count.
      EXPECT_NEAR(frame, 36, 2) << c.before;
    } else {
      // The count starts after the 36 frames of the opening pause, so the first change falls in
      // frame 37.
      EXPECT_NEAR(firstChange, 37, 2) << c.before;
      // First to last change spans exactly the counted frames, which proves that the text changed
      // in each frame between them.
      EXPECT_EQ(lastChange - firstChange + 1, c.counted) << c.before;
      // The hold before OK is a full second after a rise and half a second otherwise.
      EXPECT_NEAR(frame - lastChange, c.better ? 60 : 30, 2) << c.before;
    }
    if (c.before == 100) {
      // One rank a frame: 99, 98, ... 85.
      for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], std::to_string(100 - static_cast<int>(i)) + " 位");
    }
    // Two ranks a frame: 12, 14, ... 70.
    if (c.before == 10) {
      for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], std::to_string(10 + 2 * static_cast<int>(i)) + " 位");
    }
    screen.node().DestroyImmediate();
    frames.Step();
  }
}

TEST_F(Result2Test, TopFinishShowsPlaceAndCountAndBlocksFollowTheEventOrder) {
  auto r = NewResult();
  r->BasicEventList.push_back(Event(3, "連勝", 2, 2));
  // Type 7 has no block, so four events give three blocks. The others are listed as 3, 2, 1 to
  // tell the order of the list from the order of the types.
  r->BasicEventList.push_back(Event(7, "unknown", 1, 1));
  r->BasicEventList.push_back(Event(2, "トップ", 5, 5));
  r->BasicEventList.push_back(Event(1, "バトル", 5, 5));
  Open(r);
  engine::Node* content = ui.Find(kContent);
  ASSERT_NE(content, nullptr);
  ASSERT_EQ(content->childCount(), 3u);
  EXPECT_EQ(content->GetChild(0)->name(), "Result2_Element_Rensho");
  EXPECT_EQ(content->GetChild(1)->name(), "Result2_Element_Top");
  EXPECT_EQ(content->GetChild(2)->name(), "Result2_Element_Battle");
  // The same two numbers, 30 and 1200 from the event helper, read differently in each block: the
  // top-finish block shows them as a place and a count, the battle block as bare points.
  EXPECT_EQ(ui.TextOf(Block("Result2_Element_Top", "text_getpt_value")), "30 位");
  EXPECT_EQ(ui.TextOf(Block("Result2_Element_Top", "text_totalpt_value")), "1200 回");
  EXPECT_EQ(ui.TextOf(Block("Result2_Element_Battle", "text_getpt_value")), "30");
  EXPECT_EQ(ui.TextOf(Block("Result2_Element_Battle", "text_totalpt_value")), "1200");
  // Shown one after the other: the later blocks wait hidden.
  frames.Step();
  EXPECT_TRUE(ui.IsActive(Block("Result2_Element_Rensho")));
  EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Top")));
  EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Battle")));
  // The wait for one block to appear while the next is still hidden is what proves the sequence;
  // checking at OK alone would not.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Block("Result2_Element_Top")); }));
  EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Battle")));
  EXPECT_FALSE(OkShown());
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  EXPECT_TRUE(ui.IsActive(Block("Result2_Element_Battle")));
}

// While blocks come in the list glides to its bottom, where the newest is.
TEST_F(Result2Test, TheListFollowsItsBottomWhileBlocksAreShown) {
  auto r = NewResult();
  // All four types plus the favourite-member block are needed to make the content taller than the
  // view, because otherwise there is nothing to scroll.
  for (int type : {1, 2, 3, 4})
    r->BasicEventList.push_back(Event(type, "イベント", 30, 12));
  for (int i = 0; i < 3; ++i) {
    GameResult::OshimenEvent e;
    e.oshimenEventName = "推しイベント";
    e.oshimenGetEventPoint = 120;
    e.oshimenTotalEventPoint = 4500;
    e.oshimenBeforeRanking = 20;
    e.oshimenAfterRanking = 18 - i;
    e.isDispIchioshiIcon = true;
    e.heartBoostIcon = 2;
    r->oshimenEventList.push_back(e);
  }
  // The fast-play block takes its count and its limit from the game state, not from the result.
  game().hayauchiCount = 2;
  game().basicEventParam2 = 4;
  r->hayauchiCoinRate = 10;
  r->hayauchiCoin = 20;
  Result2& screen = Open(r);
  engine::ScrollView* scroll = screen.scroll_view.get();
  ASSERT_NE(scroll, nullptr);
  frames.Step();
  // Position 1 is the top and 0 the bottom. Moving to the top first makes sure that the bottom is
  // reached by the screen's own gliding.
  scroll->SetVerticalNormalizedPosition(1);  // scrolled to the top meanwhile
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Block("Result2_Element_Oshimen")); }, 1200));
  // Gives the glide a second to settle after the last block has appeared.
  frames.Step(60);
  EXPECT_LT(ui.Find(kContent)->rect().sizeDelta.y, 2000.0f);
  EXPECT_GT(ui.Find(kContent)->rect().sizeDelta.y, 860.0f);  // taller than the view
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 0.05f);
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  // The scroll lock must be released by the time OK is shown, so that the player can look back
  // through the list.
  EXPECT_FALSE(screen.forceLockScroll);
  // A picture of the blocks, for a look by eye.
  const std::filesystem::path dir =
      std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "ingame";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(ui.Screenshot((dir / "result2_blocks.png").string()));
}

// Markup in a server string must appear letter by letter. Both the switched-off rich text and the
// unchanged string are checked, since either one alone could hide a tag being interpreted or
// stripped.
TEST_F(Result2Test, AnEventNameFromTheServerIsShownAsPlainText) {
  auto r = NewResult();
  r->BasicEventList.push_back(Event(1, "<color=red>x</color>", 1, 1));
  Open(r);
  engine::Node* title = ui.Find(Block("Result2_Element_Battle", "text_event_title"));
  ASSERT_NE(title, nullptr);
  auto* text = title->GetComponent<engine::Text>();
  EXPECT_FALSE(text->supportRichText);
  EXPECT_EQ(text->text, "<color=red>x</color>");
}

TEST_F(Result2Test, WinStreakTexts) {
  // One win reads "1 勝"; from two on it is a streak, "2 連勝". The remaining text depends on two
  // flags together: with all rewards complete but one still to be received the count stays, as "0
  // 勝", and only complete without a receivable reward gives the closing sentence.
  struct Case {
    int rensho, remain;
    bool complete, can;
    const char* total;
    const char* remainText;
  } cases[] = {
      {1, 4, false, false, "1 勝", "4 勝"},
      {2, 3, false, false, "2 連勝", "3 勝"},
      {7, 0, true, true, "7 連勝", "0 勝"},
      {9, 0, true, false, "9 連勝", "全ての連勝報酬受け取り済み"},
  };
  for (const Case& c : cases) {
    auto r = NewResult();
    r->BasicEventList.push_back(Event(3, "連勝", 0, 0));
    r->BasicEventList.back().basicGetEventPoint = 2;
    // This block takes the length of the streak from the event's total points, and its place from
    // the points gained.
    r->BasicEventList.back().basicTotalEventPoint = c.rensho;
    r->justGetRewardCnt = c.remain;
    r->isCompleteReward = c.complete;
    r->canReward = c.can;
    Result2& screen = Open(r);
    EXPECT_EQ(ui.TextOf(Block("Result2_Element_Rensho", "text_getpt_value")), "2 位");
    EXPECT_EQ(ui.TextOf(Block("Result2_Element_Rensho", "text_totalpt_value")), c.total);
    EXPECT_EQ(ui.TextOf(Block("Result2_Element_Rensho", "text_remain_value")), c.remainText);
    screen.node().DestroyImmediate();
    frames.Step();
  }
}

// Each streak reward opens its own notice, one at a time, with that
// reward's icon and message; OK on one leads to the next after 0.3 s.
TEST_F(Result2Test, EachStreakRewardGetsItsOwnNoticeInTurn) {
  auto r = NewResult();
  r->BasicEventList.push_back(Event(3, "連勝", 0, 0));
  auto reward = [](int type, int id, const char* msg) {
    GameResult::Reward w;
    w.rewardType = type;
    w.rewardId = id;
    w.rewardMessage = msg;
    return w;
  };
  // Type 3 picks its icon by the id, so 2 and 1 must give different pictures in the order of the
  // list. Type 7 has no icon but still gets a notice with its message. The tags in the second
  // message must be shown as they are.
  r->rewardList = {reward(3, 2, "経験値チケット"), reward(3, 1, "<b>もう一枚</b>"),
                   reward(7, 5, "何か")};
  Open(r);
  const std::string notice = "Canvas/MenuPopup/ResultItemGet";
  struct Seen {
    std::string icon;  // sprite, empty for no icon
    std::string body;
  };
  const Seen expected[] = {
      {BuiltinResources::LoadSprite("iconItem/icon_gticket_2_01")->name, "経験値チケット"},
      {BuiltinResources::LoadSprite("iconItem/icon_gticket_1_01")->name, "<b>もう一枚</b>"},
      {"", "何か"},
  };
  // The completion effect waits for its turn in the sequence and is not up when the screen opens.
  EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Rensho", "complete_efx")));
  for (const Seen& e : expected) {
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(notice); }));
    EXPECT_TRUE(ui.IsActive(Block("Result2_Element_Rensho", "complete_efx")));
    engine::Node* manager = ui.Find("Canvas/MenuPopup");
    int open = 0;
    // A lookup by path yields a single node, so the manager's children are counted to show that no
    // second notice lies behind the first.
    for (std::size_t i = 0; i < manager->childCount(); ++i)
      if (manager->GetChild(i)->name() == "ResultItemGet") ++open;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(ui.TextOf(notice + "/panel/text_body"), e.body);
    EXPECT_FALSE(
        ui.Find(notice + "/panel/text_body")->GetComponent<engine::Text>()->supportRichText);
    if (e.icon.empty()) {
      EXPECT_FALSE(ui.IsActive(notice + "/panel/icon_item"));
    } else {
      EXPECT_TRUE(ui.IsActive(notice + "/panel/icon_item"));
      EXPECT_EQ(ui.SpriteName(notice + "/panel/icon_item"), e.icon);
    }
    EXPECT_FALSE(OkShown());
    ASSERT_TRUE(ui.Tap(notice + "/panel/btn_ok"));
    frames.Step();
    // The node has to be gone before the next round, whose wait looks for the same path.
    EXPECT_EQ(ui.Find(notice), nullptr);
  }
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
}

// Type 9 changes the picture on the button and nothing else: the content stays empty and OK comes
// at once, as with an empty result.
TEST_F(Result2Test, AGrandPrixEventAloneAddsNoBlockButTheNextPicture) {
  auto r = NewResult();
  r->BasicEventList.push_back(Event(9, "GP", 0, 0));
  Result2& screen = Open(r);
  frames.Step();
  EXPECT_EQ(ui.Find(kContent)->childCount(), 0u);
  EXPECT_TRUE(OkShown());
  const std::string ok = std::string(kScreen) + "/btn_ok";
  EXPECT_EQ(ui.SpriteName(ok), BuiltinResources::LoadSprite("ingame/result2_btn_next")->name);
  screen.node().DestroyImmediate();

  // Without it the OK picture stays.
  Open(NewResult());
  frames.Step();
  EXPECT_EQ(ui.SpriteName(ok), BuiltinResources::LoadSprite("ingame/result2_btn_ok")->name);
}

TEST_F(Result2Test, FastPlayShowsCountRateAndCoins) {
  game().hayauchiCount = 3;
  game().basicEventParam2 = 5;
  // The two amounts cover both outcomes: 0 coins shows obj_no_get, 40 shows obj_get.
  for (int coins : {0, 40}) {
    auto r = NewResult();
    r->BasicEventList.push_back(Event(4, "早打ち", 0, 0));
    r->hayauchiCoinRate = 10;
    r->hayauchiCoin = coins;
    Result2& screen = Open(r);
    const std::string block = "Result2_Element_Hayauchi";
    EXPECT_EQ(ui.TextOf(Block(block, "text_coin_get")), "3/5");
    EXPECT_EQ(ui.TextOf(Block(block, "text_coin_rate")), "×10コイン");
    // Which of the two coin objects is visible is checked at the end of the sequence, while the
    // texts above are ready from the start.
    ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
    EXPECT_EQ(ui.IsActive(Block(block, "obj_get")), coins > 0);
    EXPECT_EQ(ui.IsActive(Block(block, "obj_no_get")), coins == 0);
    // The number is filled in either way, so it can be read as 0 even though its parent is hidden.
    EXPECT_EQ(ui.Find(Block(block, "obj_get/number_get0"))->GetComponent<ImageNumber>()->value(),
              coins);
    screen.node().DestroyImmediate();
    frames.Step();
  }
}

// The block has three lines: a fourth and fifth event are not shown (and
// index nothing past the lines).
TEST_F(Result2Test, FavouriteMemberEventsBeyondTheLinesAreNotShown) {
  auto r = NewResult();
  r->goldenTimeBonusFactor = 5;
  for (int i = 0; i < 5; ++i) {
    GameResult::OshimenEvent e;
    e.oshimenEventName = "推しイベント" + std::to_string(i);
    e.oshimenGetEventPoint = 10 * i;
    // Five thousand million does not fit in 32 bits, so the ten-digit texts checked below also
    // show that the total keeps its full width.
    e.oshimenTotalEventPoint = 5000000000LL + i;
    e.oshimenBeforeRanking = 50;
    // Starting from 50, the lines have 10, 9 and 8 ranks to count, which lets them finish in
    // different frames.
    e.oshimenAfterRanking = 40 + i;
    e.isDispGBTIcon = i == 0;
    e.heartBoostIcon = i == 0 ? 2 : 3;
    e.cyalumeBonusIcon = i == 1 ? 3 : 0;
    r->oshimenEventList.push_back(e);
  }
  Open(r);
  const std::string block = "Result2_Element_Oshimen";
  auto line = [&](int i, const std::string& rest) {
    return Block(block, "contents/item" + std::to_string(i) + "/" + rest);
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ui.TextOf(line(i, "text_event_title")), "推しイベント" + std::to_string(i));
    EXPECT_EQ(ui.TextOf(line(i, "text_totalpt_value")), "500000000" + std::to_string(i));
  }
  EXPECT_EQ(ui.Find(Block(block, "contents/item3")), nullptr);
  // Badges: golden bet time replaces the heart boost.
  EXPECT_TRUE(ui.IsActive(line(0, "badges/gbt_red")) || !ui.Find(line(0, "badges/gbt_red")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(Block(block)); }));
  // A factor of 5 gives the red badge; the gold one starts at 10.
  EXPECT_TRUE(ui.IsActive(line(0, "badges/gbt_red")));
  EXPECT_FALSE(ui.IsActive(line(0, "badges/gbt_gold")));
  EXPECT_FALSE(ui.IsActive(line(0, "icon_bonus_heart_x2")));
  EXPECT_TRUE(ui.IsActive(line(1, "icon_bonus_heart_x3")));
  EXPECT_TRUE(ui.IsActive(line(1, "icon_bonus_cyalume")));
  EXPECT_FALSE(ui.IsActive(line(2, "icon_bonus_cyalume")));
  // All lines count at once; OK only once the longest (10 ranks) is done.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.TextOf(line(0, "text_ranking_value")) == "40 位"; }));
  EXPECT_FALSE(OkShown());
  EXPECT_EQ(ui.TextOf(line(1, "text_ranking_value")), "41 位");
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  EXPECT_EQ(ui.TextOf(line(2, "text_ranking_value")), "42 位");
}

TEST_F(Result2Test, GoldenBetTimeOfTenOrMoreShowsTheGoldBadge) {
  auto r = NewResult();
  // The smallest factor that gives gold, so this pins the boundary itself.
  r->goldenTimeBonusFactor = 10;
  GameResult::OshimenEvent e;
  e.isDispGBTIcon = true;
  r->oshimenEventList.push_back(e);
  Open(r);
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  const std::string line = Block("Result2_Element_Oshimen", "contents/item0/badges/");
  EXPECT_TRUE(ui.IsActive(line + "gbt_gold"));
  EXPECT_FALSE(ui.IsActive(line + "gbt_red"));
  // With one event, the second line stays hidden.
  EXPECT_FALSE(ui.IsActive(Block("Result2_Element_Oshimen", "contents/item1")));
}

}  // namespace
