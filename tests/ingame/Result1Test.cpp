#include "ingame/views/Result1/Result1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/Result1/Result1_item.h"
#include "ingame/views/Result1/Result1_member.h"
#include "match/GameResult.h"
#include "services/icons/IconManager.h"

namespace {

using mallowfen::daifugo::GameResult;
using mallowfen::daifugo::Result1;
using mallowfen::daifugo::Result1_item;
using mallowfen::daifugo::SeatInfo;

const std::string kRoot = "Canvas/Result1";

// The first result screen on the fixed clock over four offline seats, the
// local player in seat 0. Finishing order by default: seats 2, 0, 3, 1.
class Result1Test : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    result = std::make_shared<GameResult>();
    result->seatIndexes = {2, 0, 3, 1};
  }

  Result1& Show() {
    Result1& r = engine::Instantiate(mallowfen::daifugo::Result1Template(), canvas);
    r.Show(result, [this] { ++finishes; });
    return r;
  }

  // Steps until the next button shows (the whole sequence); false if it
  // never does.
  bool RunToTheEnd() {
    return ui.StepUntil([this] { return ui.IsActive(kRoot + "/btn_next"); }, 60 * 60);
  }

  // The frame (counted from Show) at which the screen first noted `line`.
  int FrameOf(Result1& r, const std::string& line) {
    for (int f = 1; f < 60 * 30; ++f) {
      frames.Step();
      if (r.Saw(line)) return f;
    }
    return -1;
  }

  std::string RowPath(int place, const std::string& part) {
    return kRoot + "/members/item" + std::to_string(place) + "/" + part;
  }

  std::shared_ptr<GameResult> result;
  int finishes = 0;
};

// The rank bar counts 40 -> 100 in steps of 2, shows the rank-up to 13 with
// its effect, sound and voice, counts 0 -> 30 of 150 one a frame, and only
// then offers the next button.
TEST_F(Result1Test, RankBarCountsThroughARankUp) {
  Seats();
  result->playerRankList = {{12, 40, 100}, {12, 100, 100}, {13, 30, 150}};
  Result1& r = Show();
  EXPECT_EQ(ui.TextOf(kRoot + "/rank/text_exp_bar"), "40 / 100");
  EXPECT_FLOAT_EQ(ui.Fill(kRoot + "/rank/image_exp_bar"), 0.4f);
  std::vector<std::string> seen;
  bool rankUpShown = false;
  for (int f = 0; f < 60 * 30 && !ui.IsActive(kRoot + "/btn_next"); ++f) {
    frames.Step();
    const std::string t = ui.TextOf(kRoot + "/rank/text_exp_bar");
    if (seen.empty() || seen.back() != t) seen.push_back(t);
    if (ui.IsActive(kRoot + "/rank/fx_rankup")) {
      rankUpShown = true;
      EXPECT_EQ(r.rank, 13);
    }
  }
  ASSERT_TRUE(ui.IsActive(kRoot + "/btn_next"));
  std::vector<std::string> want;
  for (int v = 40; v < 100; v += 2)
    want.push_back(std::to_string(v) + " / 100");
  want.push_back("100 / 100");
  for (int v = 0; v <= 30; ++v)
    want.push_back(std::to_string(v) + " / 150");
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(rankUpShown);
  EXPECT_TRUE(r.Saw("levelup 13"));
  EXPECT_EQ(r.Count("voice 32"), 1);
  EXPECT_FLOAT_EQ(ui.Fill(kRoot + "/rank/image_exp_bar"), 30.0f / 150.0f);
}

// An empty rank list (the match server's minimal result) shows rank 0 and
// an empty bar at once; so does a maximum of 0. Neither divides by zero.
TEST_F(Result1Test, NoRankOrNoMaximumLeavesTheBarEmpty) {
  using Ranks = std::vector<GameResult::rank>;
  struct Case {
    Ranks ranks;
    std::string text;
  } cases[] = {{Ranks{}, "0 / 0"}, {Ranks{{5, 0, 0}}, "0 / 0"}, {Ranks{{5, 20, 0}}, "20 / 0"}};
  for (const Case& c : cases) {
    Seats();
    result->playerRankList = c.ranks;
    Result1& r = Show();
    EXPECT_EQ(ui.Fill(kRoot + "/rank/image_exp_bar"), 0.0f) << c.text;
    ASSERT_TRUE(RunToTheEnd()) << c.text;
    EXPECT_EQ(ui.Fill(kRoot + "/rank/image_exp_bar"), 0.0f) << c.text;
    EXPECT_EQ(ui.TextOf(kRoot + "/rank/text_exp_bar"), c.text);
    EXPECT_EQ(r.rank, c.ranks.empty() ? 0 : 5);
    EXPECT_FALSE(r.Saw("levelup 5"));
    r.node().DestroyImmediate();
    game().EndGame();
  }
}

// The bonus marks: each step plays the bonus sound and waits 0.3 s whether
// or not it shows a mark (a heart factor of 1, a ticket factor of 5).
TEST_F(Result1Test, BonusMarksAndTheirSteps) {
  struct Case {
    int heart, ticket, honnin, time;
    bool gold, gekokujo, friendCoin;
    std::vector<std::string> marks;
    int bonuses;
  } cases[] = {
      {0, 0, 0, 0, false, false, false, {}, 2},
      {1, 1, 0, 0, false, false, false, {}, 3},
      {1, 10, 0, 0, false, false, false, {"icon_result_coin_x10"}, 4},
      {1, 5, 0, 0, false, false, false, {}, 4},
      {2,
       2,
       0,
       0,
       false,
       false,
       false,
       {"icon_result_exp_heart_x2", "icon_result_coin_heart_x2", "icon_result_coin_x2"},
       5},
      {3,
       3,
       0,
       0,
       false,
       false,
       false,
       {"icon_result_exp_heart_x3", "icon_result_coin_heart_x3", "icon_result_coin_x3"},
       5},
      {0,
       0,
       2,
       1,
       true,
       true,
       true,
       {"icon_result_goldpass", "icon_result_bonustime", "icon_result_coin_honnin",
        "icon_result_coin_gekokujo", "icon_result_coin_friend"},
       7},
  };
  const char* all[] = {
      "icon_result_goldpass",     "icon_result_bonustime",     "icon_result_exp_heart_x2",
      "icon_result_exp_heart_x3", "icon_result_coin_heart_x2", "icon_result_coin_heart_x3",
      "icon_result_coin_x2",      "icon_result_coin_x3",       "icon_result_coin_x10",
      "icon_result_coin_honnin",  "icon_result_coin_friend",   "icon_result_coin_gekokujo"};
  int plainCoinFrame = 0;
  for (const Case& c : cases) {
    Seats();
    result->heartFactor = c.heart;
    result->coinTicketFactor = c.ticket;
    result->honninBonusFactor = c.honnin;
    result->timeBonusFactor = c.time;
    result->isDispGoldPassIcon = c.gold;
    result->isDispCoinGekokujoIcon = c.gekokujo;
    result->isGetFriendBonusCoin = c.friendCoin;
    result->getCoin = 120;
    Result1& r = Show();
    const int coinFrame = FrameOf(r, "coin 120");
    ASSERT_GT(coinFrame, 0);
    if (plainCoinFrame == 0) plainCoinFrame = coinFrame;
    // Every step before the coins shows takes 0.3 s (18 frames).
    EXPECT_NEAR(coinFrame - plainCoinFrame, 18 * (c.bonuses - 2), 1) << c.heart << " " << c.ticket;
    EXPECT_EQ(r.Count("bonus"), c.bonuses) << c.heart << " " << c.ticket;
    std::vector<std::string> shown;
    for (const char* m : all) {
      const std::string block =
          std::string(m).find("coin") != std::string::npos ? "/obj_get_coin/" : "/obj_get_exp/";
      if (ui.IsActive(kRoot + block + m)) shown.push_back(m);
    }
    std::vector<std::string> want = c.marks;
    std::sort(want.begin(), want.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, want) << c.heart << " " << c.ticket;
    r.node().DestroyImmediate();
    game().EndGame();
  }
}

// The items won, in their order, with the member's voice line of the
// kind; no items shows the separator and skips the voice.
TEST_F(Result1Test, ItemsAndTheVoiceLine) {
  using Keys = std::vector<GameResult::GetLockboxkey>;
  struct Case {
    const char* name;
    int lottery, box;
    Keys keys;
    bool rare;
    int chips;
    std::vector<std::string> items;
    std::vector<std::string> counts;
    int voice;
  } cases[] = {
      {"none", 0, 0, {}, false, 0, {}, {}, 0},
      {"keys",
       0,
       0,
       Keys{{3, 4}, {1, 2}, {1, 1}},
       false,
       0,
       {"item 1000 x2", "item 1000 x1"},
       {"x2", ""},
       84},
      {"gold box", 0, 1, {}, false, 0, {"item 1002 x1"}, {""}, 82},
      {"rainbow box",
       0,
       2,
       Keys{{2, 3}},
       false,
       0,
       {"item 1003 x1", "item 1001 x3"},
       {"", "x3"},
       83},
      {"unknown box", 0, 7, {}, false, 0, {}, {}, 0},
      {"lottery, rare, chips",
       3,
       0,
       {},
       true,
       5,
       {"item 99 x3", "item 0 x1", "item 0 x5"},
       {"x3", "", "x5"},
       84},
  };
  for (const Case& c : cases) {
    Seats();
    result->getLotteryCnt = c.lottery;
    result->getLockboxType = c.box;
    result->getLockboxkeyList = c.keys;
    result->isGetRareNpcReward = c.rare;
    result->BasicEventList.clear();
    if (c.chips) result->BasicEventList.push_back({10, std::nullopt, c.chips, 0, 0, 0});
    // A chip event without points adds nothing.
    result->BasicEventList.push_back({10, std::nullopt, 0, 0, 0, 0});
    Result1& r = Show();
    std::vector<std::string> made;
    for (const std::string& line : r.calls)
      if (line.rfind("item ", 0) == 0) made.push_back(line);
    EXPECT_EQ(made, c.items) << c.name;
    ASSERT_EQ(r.instanceItems.size(), c.items.size()) << c.name;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      const std::string count =
          kRoot + "/obj_get_item/items/item" + std::to_string(i) + "/text_count";
      EXPECT_EQ(ui.Find(count)->activeSelf(), !c.counts[i].empty()) << c.name << " " << i;
      if (!c.counts[i].empty()) {
        EXPECT_EQ(ui.TextOf(count), c.counts[i]) << c.name;
      }
    }
    EXPECT_EQ(ui.IsActive(kRoot + "/obj_get_item"), !c.items.empty()) << c.name;
    EXPECT_EQ(ui.IsActive(kRoot + "/obj_separator"), c.items.empty()) << c.name;
    if (c.rare) {
      EXPECT_EQ(r.instanceItems[1]->icon->sprite()->name,
                IconManager::GetItemIcon(IconManager::mystery, 0, 1, false)->name);
      EXPECT_FALSE(r.instanceItems[1]->icon->sprite()->name.empty());
    }
    // Items stay hidden until their step.
    for (const auto& item : r.instanceItems)
      EXPECT_FALSE(item->node().activeSelf()) << c.name;
    ASSERT_TRUE(RunToTheEnd()) << c.name;
    for (const auto& item : r.instanceItems)
      EXPECT_TRUE(item->node().activeSelf()) << c.name;
    for (int v : {82, 83, 84})
      EXPECT_EQ(r.Saw("voice " + std::to_string(v)), v == c.voice) << c.name << " " << v;
    r.node().DestroyImmediate();
    game().EndGame();
  }
}

// The item heart marks show only with items, the flag and a factor of 2 or 3.
TEST_F(Result1Test, ItemHeartMarkNeedsItemsAndTheFlag) {
  struct Case {
    bool flag;
    int factor, lottery;
    const char* mark;
  } cases[] = {{true, 2, 1, "icon_result_item_heart_x2"},
               {true, 3, 1, "icon_result_item_heart_x3"},
               {false, 3, 1, nullptr},
               {true, 1, 1, nullptr},
               {true, 2, 0, nullptr}};
  for (const Case& c : cases) {
    Seats();
    result->isDispHeartIconByGetItem = c.flag;
    result->getItemHeartFactor = c.factor;
    result->getLotteryCnt = c.lottery;
    Result1& r = Show();
    ASSERT_TRUE(RunToTheEnd());
    for (const char* m : {"icon_result_item_heart_x2", "icon_result_item_heart_x3"})
      EXPECT_EQ(ui.IsActive(kRoot + "/obj_get_item/" + m), c.mark && std::string(c.mark) == m)
          << c.flag << c.factor << c.lottery << m;
    r.node().DestroyImmediate();
    game().EndGame();
  }
}

// Rows by finishing place: the players in the result's order with their
// names as typed, the local player's panel colour, the friend marks of
// their states and the foul and miyako-ochi marks.
TEST_F(Result1Test, RowsShowThePlayersByPlace) {
  Seats(0, [](int i, SeatInfo& s) {
    if (i == 3) s.playerName = "<color=red>Mai</color>";
  });
  result->friendState = {11, 10, 20, 0};
  result->gameIconFlg = {0, 2, 3, 1};
  Result1& r = Show();
  const char* names[] = {"seat2", "seat0", "<color=red>Mai</color>", "seat1"};
  for (int place = 0; place < 4; ++place) {
    EXPECT_EQ(ui.TextOf(RowPath(place, "text_name")), names[place]);
    auto* text = ui.Find(RowPath(place, "text_name"))->GetComponent<engine::Text>();
    EXPECT_FALSE(text->supportRichText) << place;
    EXPECT_EQ(ui.IsActive(RowPath(place, "btn_friend_on")), place == 0) << place;
    EXPECT_EQ(ui.IsActive(RowPath(place, "btn_friend_off")), place == 1) << place;
    EXPECT_EQ(ui.IsActive(RowPath(place, "btn_friend_req")), place == 2) << place;
    EXPECT_EQ(ui.IsActive(RowPath(place, "icon_hansoku")), place == 1) << place;
    EXPECT_EQ(ui.IsActive(RowPath(place, "icon_miyakoochi")), place == 2) << place;
    auto& row = *r.members[static_cast<std::size_t>(place)];
    EXPECT_EQ(row.panel->color(), place == 1 ? row.color_panel_myself : row.color_panel_normal);
    EXPECT_EQ(row.node().transform().localPosition.x, 640.0f) << "starts off the screen";
  }
}

// Row k starts sliding in 0.3 s after its sound (0.5 s + 0.3 s x k); the local
// player's place gets its guide line; all rows end in place.
TEST_F(Result1Test, RowsSlideInOneAfterAnotherAndTheGuideNamesThePlace) {
  Seats();
  result->seatIndexes = {3, 1, 0, 2};  // the local player third
  Result1& r = Show();
  auto x = [&](int place) {
    return r.members[static_cast<std::size_t>(place)]->node().transform().localPosition.x;
  };
  ui.Step(32);  // 0.53 s: the first row's sound has played
  EXPECT_EQ(x(0), 640.0f);
  ui.Step(18);  // 0.83 s: the first row has begun
  EXPECT_LT(x(0), 640.0f);
  EXPECT_EQ(x(1), 640.0f);
  ui.Step(18);  // 1.13 s
  EXPECT_LT(x(1), 640.0f);
  EXPECT_EQ(x(2), 640.0f);
  ASSERT_TRUE(RunToTheEnd());
  ui.Step(60);
  for (int place = 0; place < 4; ++place)
    EXPECT_NEAR(x(place), 0.0f, 1.0f) << place;
  EXPECT_TRUE(r.Saw("guide 25"));
  EXPECT_FALSE(r.Saw("guide 23"));
  EXPECT_EQ(r.Count("se_kansei"), 1);
}

// The next button finishes once, however often it is tapped.
TEST_F(Result1Test, NextActsOnce) {
  Seats();
  Show();
  ASSERT_TRUE(RunToTheEnd());
  ASSERT_TRUE(ui.Tap(kRoot + "/btn_next"));
  ASSERT_TRUE(ui.Tap(kRoot + "/btn_next"));
  ui.Step(2);
  EXPECT_EQ(finishes, 1);
}

// An item's icon: a given picture, a known reward code's icon, none for a
// code the reward table does not know; the count from 2.
TEST_F(Result1Test, ItemIconsAndCounts) {
  struct Case {
    int code, count;
    bool picture, icon;
    std::string countText;
  } cases[] = {{99, 1, false, true, ""},
               {1000, 2, false, true, "x2"},
               {4242, 3, false, false, "x3"},
               {0, 12, true, true, "x12"}};
  for (const Case& c : cases) {
    Result1_item& item = engine::Instantiate(mallowfen::daifugo::Result1_itemTemplate(), canvas);
    engine::SpritePtr picture =
        c.picture ? IconManager::GetItemIcon(IconManager::chip, 0, 1, false) : nullptr;
    item.Set(c.code, 0, c.count, picture);
    frames.Step();
    EXPECT_EQ(ui.IsActive("Canvas/Result1_item/icon"), c.icon) << c.code;
    EXPECT_EQ(ui.IsActive("Canvas/Result1_item/text_count"), !c.countText.empty()) << c.code;
    if (!c.countText.empty()) {
      EXPECT_EQ(ui.TextOf("Canvas/Result1_item/text_count"), c.countText);
    }
    if (c.picture) {
      EXPECT_EQ(item.icon->sprite(), picture);
    }
    item.node().DestroyImmediate();
  }
}

}  // namespace
