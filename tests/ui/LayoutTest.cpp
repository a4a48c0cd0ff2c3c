// The layout vocabulary as a screen uses it: where nodes land on a
// 640x1136 canvas, which texts are plain, and that made widgets answer taps.
#include "ui/Layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"

namespace {

class LayoutTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  // A node's rectangle on screen (pixels, origin bottom left) after layout.
  engine::Rect OnScreen(std::string_view path) {
    frames.Step();
    engine::Node* n = ui.Find(path);
    return n ? engine::GetScreenRect(*n) : engine::Rect{};
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  support::UiDriver ui{app, frames};
};

TEST_F(LayoutTest, NodesLandWhereTheirRectSays) {
  struct Case {
    const char* name;
    ui::Rect rect;
    engine::Rect want;  // x, y from the bottom left, width, height
  };
  const std::vector<Case> cases = {
      {"centred", {.pos = {0, 240}, .size = {560, 120}}, {40, 748, 560, 120}},
      {"topLeft",
       {.pos = {20, -16}, .size = {600, 110}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
       {20, 1010, 600, 110}},
      {"bottomRight",
       {.pos = {-10, 10}, .size = {100, 50}, .anchor = ui::kBottomRight, .pivot = ui::kBottomRight},
       {530, 10, 100, 50}},
      {"topBand",
       {.pos = {0, 0},
        .size = {0, 80},
        .anchor = ui::kTopLeft,
        .pivot = ui::kTop,
        .anchorMax = ui::kTopRight},
       {0, 1056, 640, 80}},
      {"filled", ui::Fill(16), {16, 16, 608, 1104}},
      {"inset", ui::Fill({.left = 10, .bottom = 20, .right = 30, .top = 40}), {10, 20, 600, 1076}},
  };
  for (const Case& c : cases)
    ui::Box(canvas, c.name, c.rect);
  for (const Case& c : cases) {
    engine::Rect got = OnScreen(std::string("Canvas/") + c.name);
    EXPECT_NEAR(got.x, c.want.x, 0.5f) << c.name;
    EXPECT_NEAR(got.y, c.want.y, 0.5f) << c.name;
    EXPECT_NEAR(got.width, c.want.width, 0.5f) << c.name;
    EXPECT_NEAR(got.height, c.want.height, 0.5f) << c.name;
  }
  // Stretch is a Box at Fill.
  ASSERT_NE(canvas.Find("centred"), nullptr);
  ui::Stretch(*canvas.Find("centred"), "body", 10);
  engine::Rect body = OnScreen("Canvas/centred/body");
  EXPECT_NEAR(body.width, 540, 0.5f);
  EXPECT_NEAR(body.height, 100, 0.5f);
}

// A name a player chose shows as typed; the game's own texts keep their tags.
// Labels of either kind are no tap targets of their own.
TEST_F(LayoutTest, PlayerTextIsPlainAndGameTextIsRich) {
  const char* name = "<color=#FF0000>ソレル</color>";
  engine::Text& plain = ui::PlainLabel(canvas, "txtName", {.size = {560, 40}}, 24, name);
  engine::Text& rich = ui::Label(canvas, "txtInfo", {.size = {560, 40}}, 24, name);
  frames.Step();
  EXPECT_FALSE(plain.supportRichText);
  EXPECT_TRUE(rich.supportRichText);
  EXPECT_FALSE(plain.raycastTarget);
  EXPECT_FALSE(rich.raycastTarget);
  EXPECT_EQ(ui.TextOf("Canvas/txtName"), name);
  // Plain text lays out every character of the tags; rich text only the name.
  EXPECT_EQ(plain.GetCharacterRects().size(), 26u);
  EXPECT_EQ(rich.GetCharacterRects().size(), 3u);
}

TEST_F(LayoutTest, ButtonsAnswerTapsOnThemAndOnTheirCaptions) {
  const auto& tex = engine::Texture::White();
  auto w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  auto frame = engine::Sprite::Create(tex, {0, 0, w, h}, {0.5f, 0.5f}, {w / 4, h / 4, w / 4, h / 4},
                                      100, "frame");
  int high = 0;
  auto& btn = ui::Button(canvas, "btnHigh", {.pos = {-150, -320}, .size = {240, 96}}, frame);
  btn.onClick.AddListener([&] { ++high; });
  ui::Label(btn.node(), "Text", ui::Fill(), 26, "HIGH");
  auto& plain = ui::Button(canvas, "btnPlain", {.pos = {150, -320}, .size = {240, 96}}, nullptr);
  int other = 0;
  plain.onClick.AddListener([&] { ++other; });
  frames.Step();

  EXPECT_EQ(ui.SpriteName("Canvas/btnHigh"), "frame");
  EXPECT_EQ(btn.node().GetComponent<engine::Image>()->type(), engine::Image::Type::Sliced);
  ASSERT_TRUE(ui.Tap("Canvas/btnHigh/Text"));  // the caption covers the button
  ASSERT_TRUE(ui.Tap("Canvas/btnPlain"));
  EXPECT_EQ(high, 1);
  EXPECT_EQ(other, 1);
}

TEST_F(LayoutTest, ListItemsHavePathsOfTheirOwn) {
  EXPECT_EQ(ui::ItemName(0), "item0");
  EXPECT_EQ(ui::ItemName(12), "item12");
  engine::Node& content = ui::Box(canvas, "Content", {.size = {300, 600}});
  content.AddComponent<engine::VerticalLayoutGroup>();
  for (int i = 0; i < 3; ++i)
    ui::Label(ui::ListItem(content, i), "txtName", ui::Fill(), 20, "row " + std::to_string(i));
  ui::ListItem(canvas, 7, {.pos = {0, -400}, .size = {100, 40}});
  frames.Step();
  EXPECT_EQ(ui.TextOf("Canvas/Content/item2/txtName"), "row 2");
  EXPECT_EQ(ui.TextOf("Canvas/Content/item0/txtName"), "row 0");
  EXPECT_GT(ui.CenterOf(*ui.Find("Canvas/Content/item0")).y,
            ui.CenterOf(*ui.Find("Canvas/Content/item1")).y);
  EXPECT_NE(ui.Find("Canvas/item7"), nullptr);
}

}  // namespace
