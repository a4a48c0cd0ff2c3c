/*
 * Shows the item notice with different codes and checks its icon, its message and how OK closes
 * it. Each test builds a notice from its template under the fixture's canvas, shows it, lets
 * frames pass and reads the result back through fixed node paths. Those paths are shared, so a
 * loop has to remove one notice before it makes the next.
 */
#include "ingame/views/Result2/ResultItemGet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "ingame/ViewFixture.h"
#include "services/BuiltinResources.h"
#include "services/icons/IconManager.h"

namespace {

using mallowfen::daifugo::ResultItemGet;
using mallowfen::daifugo::ResultItemGetTemplate;

class ResultItemGetTest : public ViewFixture {
 protected:
  ResultItemGet& Make() { return engine::Instantiate(ResultItemGetTemplate(), canvas); }
  // Gives the loaded sprite's own name, not its path, because the tests compare it with
  // ui.SpriteName.
  static std::string Item(const std::string& name) {
    return BuiltinResources::LoadSprite("iconItem/" + name)->name;
  }
  static constexpr const char* kIcon = "Canvas/ResultItemGet/panel/icon_item";
  static constexpr const char* kBody = "Canvas/ResultItemGet/panel/text_body";
};

// The notice's own item codes, not the reward types of the server's lists:
// 5, 7 and codes it does not know show the message without an icon.
TEST_F(ResultItemGetTest, EachItemCodeDrawsItsOwnIcon) {
  // For tickets the id is part of the picture name: code 3 with id 2 expects icon_gticket_2_01.
  // For coins it is not: 500 still expects icon_coin_01.
  struct Case {
    int code;
    int id;
    std::string icon;  // empty: no icon
  } cases[] = {
      {1, 0, Item("icon_heart_full")},
      {2, 500, Item("icon_coin_01")},
      {3, 2, Item("icon_gticket_2_01")},
      {4, 1, Item("icon_cticket_1_01")},
      {5, 1, ""},
      {7, 1, ""},
      {8, 77, Item("icon_syougou_01")},
      {10, 0, BuiltinResources::LoadSprite(
                  IconManager::ItemIconPath(IconManager::oshimen_pt, 0, 0, false))
                  ->name},
      {11, 1, ""},
      {30, 1001, ""},  // a card reward code of the server's lists
      {-1, 0, ""},
  };
  for (const Case& c : cases) {
    ResultItemGet& notice = Make();
    int finished = 0;
    notice.Show(c.code, c.id, "メッセージ" + std::to_string(c.code), [&] { ++finished; });
    frames.Step();
    EXPECT_TRUE(ui.IsActive("Canvas/ResultItemGet")) << c.code;
    EXPECT_EQ(ui.TextOf(kBody), "メッセージ" + std::to_string(c.code)) << c.code;
    EXPECT_EQ(ui.IsActive(kIcon), !c.icon.empty()) << c.code;
    if (!c.icon.empty()) {
      EXPECT_EQ(ui.SpriteName(kIcon), c.icon) << c.code;
    }
    EXPECT_EQ(finished, 0);
    // Removed at once, so the next pass finds its own notice at the same path and no callback
    // outlives the local counter it refers to.
    notice.node().DestroyImmediate();
  }
}

TEST_F(ResultItemGetTest, PlayerIconAndStampRewardsShowAnIcon) {
  for (int code : {6, 9}) {
    ResultItemGet& notice = Make();
    notice.Show(code, 3, "x", nullptr);
    // These icons get up to 120 steps to appear, where the table above allows a single frame.
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kIcon); }, 120)) << code;
    EXPECT_FALSE(ui.SpriteName(kIcon).empty()) << code;
    notice.node().DestroyImmediate();
  }
}

TEST_F(ResultItemGetTest, TheIntimacyRewardShowsItsLevelsIcon) {
  ResultItemGet& notice = Make();
  notice.ShowIntimacyLvUpReward(12, "親密度Lv.12 達成", nullptr);
  frames.Step();
  EXPECT_EQ(ui.SpriteName(kIcon), Item("icon_shinmitudo_12"));
  EXPECT_EQ(ui.TextOf(kBody), "親密度Lv.12 達成");
}

TEST_F(ResultItemGetTest, OkClosesTheNoticeAndCallsBackOnceEvenWhenPressedTwice) {
  ResultItemGet& notice = Make();
  int finished = 0;
  notice.Show(1, 0, "ok", [&] { ++finished; });
  frames.Step();
  // Two presses in one frame, before the notice has gone.
  notice.OnOk();
  notice.OnOk();
  // The callback has to run inside OnOk itself, as no frame has passed yet; the node is looked for
  // only after the next step.
  EXPECT_EQ(finished, 1);
  frames.Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find("Canvas/ResultItemGet"), nullptr);
}

}  // namespace
