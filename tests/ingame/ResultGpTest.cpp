#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/ResultGP/Result_gp.h"
#include "ingame/views/ResultGP/Result_gp_classup.h"
#include "ingame/views/ResultGP/Result_gp_reward.h"
#include "match/GameResult.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/number/ImageNumber.h"

namespace {

using mallowfen::daifugo::GameResult;
using mallowfen::daifugo::Result_gp;
using mallowfen::daifugo::Result_gp_classup;
using GpClassUp = GameResult::GpClassUp;
using GP_CLASS = GpClassUp::GP_CLASS;

const std::string kRoot = "Canvas/Result_gp";

GpClassUp Entry(int cls, int before, int after, int max, std::vector<GpClassUp::GpReward> r = {}) {
  GpClassUp e;
  e.classType = static_cast<GP_CLASS>(cls);
  e.breforeExp = before;
  e.afterExp = after;
  e.maxExp = max;
  e.rewardList = std::move(r);
  return e;
}

// The grand-prix result on the fixed clock; the result holds the event
// "GP <b>spring</b>" (type 9) and one class entry unless a test changes it.
class ResultGpTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    result = std::make_shared<GameResult>();
    GameResult::BasicEvent gp;
    gp.basicEventType = 9;
    gp.basicEventName = "GP <b>spring</b>";
    gp.basicGetEventPoint = 340;
    gp.basicTotalEventPoint = 12800;
    gp.basicBeforeRanking = 0;
    gp.basicAfterRanking = 95;
    result->BasicEventList = {{1, std::nullopt, 10, 10, 0, 0}, gp};
    result->gpClassUpList = {Entry(4, 300, 450, 1000)};
    result->totalGpTokkou = 2.34f;
  }

  Result_gp& Show() {
    Result_gp& r = engine::Instantiate(mallowfen::daifugo::Result_gpTemplate(), canvas);
    // Pictures that tell the classes apart.
    Result_gp_classup& badge = *r.result_gp_classup;
    badge.sprite_class.clear();
    for (const char* art : {"ui/class_1", "ui/class_2", "ui/class_3", "ui/class_4", "ui/class_5",
                            "ui/class_fake_1", "ui/class_fake_2"})
      badge.sprite_class.push_back(BuiltinResources::LoadSprite(art));
    r.Show(result, [this] { ++finishes; });
    return r;
  }

  bool RunToTheEnd() {
    return ui.StepUntil([this] { return ui.IsActive(kRoot + "/buttonOk"); }, 60 * 60);
  }

  // The gauge text each time it changes until the OK button shows.
  std::vector<std::string> GaugeTexts() {
    std::vector<std::string> seen{ui.TextOf(kRoot + "/class/obj_exp_base/text_class_exp")};
    for (int f = 0; f < 60 * 60 && !ui.IsActive(kRoot + "/buttonOk"); ++f) {
      frames.Step();
      const std::string t = ui.TextOf(kRoot + "/class/obj_exp_base/text_class_exp");
      if (seen.back() != t) seen.push_back(t);
    }
    return seen;
  }

  std::string Reward(int i, const std::string& part) {
    return kRoot + "/rewards/reward_area/item" + std::to_string(i) + "/" + part;
  }

  std::shared_ptr<GameResult> result;
  int finishes = 0;
};

// The badge pictures by class, 1 the highest; anything else takes 0/0.
TEST_F(ResultGpTest, ClassPictureTable) {
  const std::pair<int, std::pair<int, int>> table[] = {
      {1, {6, 0}}, {2, {0, 1}}, {3, {1, 1}}, {4, {2, 1}}, {5, {3, 2}},
      {6, {4, 2}}, {7, {5, 2}}, {0, {0, 0}}, {8, {0, 0}}, {-3, {0, 0}}};
  for (const auto& [cls, want] : table)
    EXPECT_EQ(Result_gp_classup::ImageIndex(static_cast<GP_CLASS>(cls)), want) << cls;
}

// The event block: name as typed, the total bonus rate with one decimal,
// the ranking after, the charms and their time, the points.
TEST_F(ResultGpTest, TheEventBlock) {
  struct Case {
    int before, after, minutes;
    std::string remaining;
    int climb;  // 0 for no rank-up effect
  } cases[] = {{0, 95, 0, "---", 0}, {120, 95, 45, "残り 45分", 25}, {90, 95, -5, "---", 0}};
  for (const Case& c : cases) {
    result->BasicEventList[1].basicBeforeRanking = c.before;
    result->BasicEventList[1].basicAfterRanking = c.after;
    result->gpItemRemainMinutes = c.minutes;
    result->gpItemCnt = 4;
    result->gpRensyoBonus = 30;
    Result_gp& r = Show();
    EXPECT_EQ(ui.TextOf(kRoot + "/event/eventTitle"), "GP <b>spring</b>");
    EXPECT_FALSE(
        ui.Find(kRoot + "/event/eventTitle")->GetComponent<engine::Text>()->supportRichText);
    EXPECT_EQ(ui.TextOf(kRoot + "/event/textTotalGpTokkou"), "2.3");
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_ranking"), std::to_string(c.after) + " 位");
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_remaining"), c.remaining);
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_shojisu"), "4");
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_get_gp_point"), "340");
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_rensho_bonus"), "30");
    EXPECT_EQ(ui.TextOf(kRoot + "/info/text_total_gp_point"), "12800");
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(r.Saw("rankup " + std::to_string(c.climb)), c.climb > 0) << c.before;
    EXPECT_EQ(ui.IsActive(kRoot + "/info/fx_rankup"), c.climb > 0) << c.before;
    if (c.climb > 0) {
      EXPECT_EQ(r.number_fx_rankup->value(), c.climb);
    }
    r.node().DestroyImmediate();
  }
}

// A winning streak shows only from 2.
TEST_F(ResultGpTest, StreakEffectFromTwo) {
  for (int streak : {0, 1, 2, 5}) {
    result->gpRensyoCnt = streak;
    Result_gp& r = Show();
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(ui.IsActive(kRoot + "/info/fx_rensho"), streak > 1) << streak;
    EXPECT_EQ(r.number_fx_rensho->value(), streak > 1 ? streak : 0) << streak;
    r.node().DestroyImmediate();
  }
}

// One entry that does not fill: the gauge counts by maximum / 30 and the
// class-up's rewards stay unmarked.
TEST_F(ResultGpTest, AGaugeThatDoesNotFill) {
  result->gpClassUpList = {Entry(4, 300, 450, 1000, {{20, 0, 500}, {4242, 1, 3}, {30, 1001, 1}})};
  Result_gp& r = Show();
  EXPECT_EQ(ui.TextOf(kRoot + "/rewards/text_reward_title"), "次のクラスアップで貰える報酬です！");
  EXPECT_TRUE(ui.IsActive(kRoot + "/rewards/reward_area"));
  EXPECT_FALSE(ui.IsActive(kRoot + "/rewards/reward_none"));
  std::vector<std::string> want;
  for (float v = 300; v < 450; v = std::min(v + 1000.0f / 30.0f, 450.0f))
    want.push_back(std::to_string(static_cast<int>(v)) + " / 1000");
  want.push_back("450 / 1000");
  EXPECT_EQ(GaugeTexts(), want);
  EXPECT_FLOAT_EQ(ui.Fill(kRoot + "/class/obj_exp_base/bar_class_exp"), 0.45f);
  EXPECT_FALSE(r.Saw("se_010_05"));
  EXPECT_FALSE(ui.IsActive(kRoot + "/class/fx_classup"));
  // Coins, then a code the reward table does not know, then a card: only
  // the first has an icon; all show their amounts.
  const char* amounts[] = {"x500", "x3", "x1"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ui.IsActive(Reward(i, "icon_item")), i == 0) << i;
    EXPECT_EQ(ui.TextOf(Reward(i, "text_ammount")), amounts[i]) << i;
    EXPECT_FALSE(ui.IsActive(Reward(i, "fx_complete"))) << i;
  }
  EXPECT_FALSE(ui.IsActive(kRoot + "/rewards/text_reward_comment"));
}

// Class 5 fills, plays the class-up to class 4 and marks class 5's rewards
// received; class 4 then counts 0 -> 120 in steps of 40.
TEST_F(ResultGpTest, AFullGaugeClassesUpAndMarksTheRewards) {
  result->gpClassUpList = {Entry(5, 900, 1000, 1000, {{20, 0, 500}, {10, 0, 2}}),
                           Entry(4, 0, 120, 1200, {{20, 0, 900}})};
  Result_gp& r = Show();
  std::vector<std::string> texts = GaugeTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "900 / 1000");
  // The next class's gauge starts from 0 and moves on that same frame.
  const std::vector<std::string> tail(texts.end() - 4, texts.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"1000 / 1000", "40 / 1200", "80 / 1200", "120 / 1200"}));
  std::vector<std::string> steps;
  for (const std::string& line : r.calls)
    if (line.rfind("rankup", 0) != 0) steps.push_back(line);
  EXPECT_EQ(steps, (std::vector<std::string>{"class 5", "se_010_05", "jingle", "classup 4",
                                             "se_010_03", "se_010_03", "class 4", "ok"}));
  EXPECT_EQ(ui.TextOf(kRoot + "/rewards/text_reward_title"), "クラスアップおめでとうございます！");
  EXPECT_TRUE(ui.IsActive(Reward(0, "fx_complete")));
  EXPECT_TRUE(ui.IsActive(Reward(1, "fx_complete")));
  EXPECT_TRUE(ui.IsActive(kRoot + "/rewards/text_reward_comment"));
  // The badge shows class 4 (picture index 2) after its class-up.
  Result_gp_classup& badge = *r.result_gp_classup;
  EXPECT_EQ(badge.icon_class->sprite(), badge.sprite_class[2]);
}

// The class-up waits the jingle's delay when the screen has a jingle.
TEST_F(ResultGpTest, TheJingleComesAfterItsDelay) {
  result->gpClassUpList = {Entry(5, 990, 1000, 1000), Entry(4, 0, 0, 1200)};
  Result_gp& r = engine::Instantiate(mallowfen::daifugo::Result_gpTemplate(), canvas);
  r.se_classup.clip = AudioManager::Instance()->seButton.clip;
  ASSERT_NE(r.se_classup.clip, nullptr);
  r.se_classup_delay = 1.0f;
  r.Show(result, [] {});
  int full = -1, classup = -1;
  for (int f = 0; f < 60 * 20 && classup < 0; ++f) {
    frames.Step();
    if (full < 0 && r.Saw("se_010_05")) full = f;
    if (r.Saw("classup 4")) classup = f;
  }
  ASSERT_GE(full, 0);
  ASSERT_GE(classup, 0);
  EXPECT_TRUE(r.Saw("jingle"));
  // 0.2 s after the full gauge, then the 1 s delay.
  EXPECT_NEAR(classup - full, 72, 2);
}

// Class 1 has no gauge and no rewards; a maximum of 0 reads "- / -".
TEST_F(ResultGpTest, TopClassAndNoMaximum) {
  result->gpClassUpList = {Entry(1, 50, 70, 100)};
  Result_gp& r = Show();
  EXPECT_FALSE(ui.IsActive(kRoot + "/class/obj_exp_base"));
  EXPECT_TRUE(ui.IsActive(kRoot + "/rewards/reward_none"));
  EXPECT_FALSE(ui.IsActive(kRoot + "/rewards/reward_area"));
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_FALSE(r.Saw("se_010_05"));
  r.node().DestroyImmediate();

  result->gpClassUpList = {Entry(3, 0, 0, 0)};
  Show();
  EXPECT_EQ(ui.TextOf(kRoot + "/class/obj_exp_base/text_class_exp"), "- / -");
  EXPECT_EQ(ui.Fill(kRoot + "/class/obj_exp_base/bar_class_exp"), 0.0f);
}

// Values from the server are held inside the gauge: a huge target fills
// in the usual 30 frames, a negative start counts from 0.
TEST_F(ResultGpTest, GaugeValuesAreHeldInsideTheGauge) {
  result->gpClassUpList = {Entry(4, -50, 1000000000, 1000)};
  Show();
  EXPECT_EQ(ui.TextOf(kRoot + "/class/obj_exp_base/text_class_exp"), "0 / 1000");
  int frame = 0;
  while (ui.TextOf(kRoot + "/class/obj_exp_base/text_class_exp") != "1000 / 1000" && frame < 600) {
    frames.Step();
    ++frame;
  }
  EXPECT_LT(frame, 60);
  EXPECT_FLOAT_EQ(ui.Fill(kRoot + "/class/obj_exp_base/bar_class_exp"), 1.0f);
}

// OK finishes once; a result without the grand-prix event finishes at once.
TEST_F(ResultGpTest, OkOnceAndNoEventFinishesAtOnce) {
  Show();
  ASSERT_TRUE(RunToTheEnd());
  ASSERT_TRUE(ui.Tap(kRoot + "/buttonOk"));
  ASSERT_TRUE(ui.Tap(kRoot + "/buttonOk"));
  EXPECT_EQ(finishes, 1);
  ui.Find(kRoot)->DestroyImmediate();

  finishes = 0;
  result->BasicEventList.pop_back();
  Result_gp& r = Show();
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(r.isFinished);
  EXPECT_FALSE(r.node().activeSelf());
}

}  // namespace
