// The design frame's height limits and the margin bars around it.
#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "ui/Layout.h"
#include "ui/dev/GalleryKit.h"
#include "ui/layout/common_frame.h"
#include "ui/layout/common_outside.h"

namespace {

// Screen and canvas are both 640 by 1136 units here, and the expected heights and margins below
// are worked out from that.
class CommonFrameTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
  }
  engine::Node* canvas = nullptr;
};

TEST_F(CommonFrameTest, TheFrameTakesItsParentsHeightWithinItsLimits) {
  engine::Node& parent = ui::Box(*canvas, "parent", {.size = {640, 1000}});
  engine::Node& frame = ui::Box(parent, "frame", {.size = {640, 500}});
  frame.AddComponent<common_frame>();
  // The height is held between 1136 and 1386: a parent of 1000 is raised to the lower limit, 2000
  // is cut to the upper one, and 1200 and 1386 pass unchanged. One frame is enough after each
  // change, because the same frame object keeps following its parent.
  for (auto [parentHeight, height] : {std::pair{1000.0f, 1136.0f}, std::pair{1200.0f, 1200.0f},
                                      std::pair{1386.0f, 1386.0f}, std::pair{2000.0f, 1386.0f}}) {
    parent.rect().sizeDelta.y = parentHeight;
    frames.Step();
    EXPECT_FLOAT_EQ(frame.rect().sizeDelta.y, height) << parentHeight;
  }
  // Under the canvas itself the screen's height counts.
  engine::Node& top = ui::Box(*canvas, "top", {.size = {640, 100}});
  // The box's own height of 100 plays no part; it is replaced by the screen's 1136.
  top.AddComponent<common_frame>();
  frames.Step();
  EXPECT_FLOAT_EQ(top.rect().sizeDelta.y, 1136);
}

class CommonOutsideTest : public CommonFrameTest {
 protected:
  void SetUp() override {
    CommonFrameTest::SetUp();
    frame = &ui::Box(*canvas, "frame", {.size = {640, 1136}});
    auto& tmpl = ui::Image(*frame, "template", ui::Fill(), nullptr);
    // Each bar is anchored to one edge of the frame with its pivot on its own opposite edge, so it
    // grows outwards into the margin and does not cover the frame.
    auto bar = [&](const char* name, ui::Rect r) {
      return &ui::Image(*frame, name, r, nullptr).node();
    };
    outside = &frame->AddComponent<common_outside>();
    outside->template_ = tmpl;
    outside->top = bar("top", {.anchor = ui::kTop, .pivot = ui::kBottom});
    outside->bottom = bar("bottom", {.anchor = ui::kBottom, .pivot = ui::kTop});
    outside->left = bar("left", {.anchor = ui::kLeft, .pivot = ui::kRight});
    outside->right = bar("right", {.anchor = ui::kRight, .pivot = ui::kLeft});
    // A mask holds its node, its picture, whether it is sliced, and the size it is drawn at. Only
    // the bottom one is sliced, so both ways of fitting are covered.
    outside->maskTop = {&ui::Box(*frame, "maskTop", {}), Pic(), false, {}};
    outside->maskBottom = {&ui::Box(*frame, "maskBottom", {}), Pic(), true, {}};
    // The uneven scale shows that a sliced mask's size is divided by its node's scale on each axis
    // separately.
    outside->maskBottom.node->transform().localScale = {2, 4, 1};
    outside->maskLeft = {&ui::Box(*frame, "maskLeft", {}), Pic(), false, {}};
    outside->maskRight = {&ui::Box(*frame, "maskRight", {}), Pic(), false, {}};
  }
  static engine::SpritePtr Pic() {
    // The picture is 4 wide and 8 high, so mixing up the two axes would give wrong scales.
    return ui::dev::kit::Picture("mask", 4, 8, [](int, int) { return engine::Color::white(); });
  }
  engine::Node* frame = nullptr;
  common_outside* outside = nullptr;
};

TEST_F(CommonOutsideTest, AFrameOfTheCanvasSizeShowsNoBars) {
  frames.Step(3);
  EXPECT_EQ(frame->Find("template"), nullptr) << "the template goes at creation";
  for (auto* bar : {&outside->top, &outside->bottom, &outside->left, &outside->right})
    EXPECT_FALSE((*bar)->activeSelf());
}

TEST_F(CommonOutsideTest, BarsFillTheMarginsAndFollowAChange) {
  frame->rect().sizeDelta = {640, 1000};
  frames.Step();  // the first frame is skipped
  // A height of zero means that nothing has been measured yet.
  EXPECT_FLOAT_EQ(outside->frameHeight, 0);
  frames.Step();
  EXPECT_TRUE(outside->top->activeSelf());
  EXPECT_TRUE(outside->bottom->activeSelf());
  EXPECT_FALSE(outside->left->activeSelf());
  // The canvas is 1136 high and the frame 1000, and the 136 left over is split evenly: 68 above
  // and 68 below, over the full width of 640.
  EXPECT_EQ(outside->top->rect().sizeDelta, engine::Vector2(640, 68));
  const engine::Transform& mt = outside->maskTop.node->transform();
  // Masks sit in the middle of their margin, half of 68 outside the edge: 34 at the top and -34 at
  // the bottom.
  EXPECT_FLOAT_EQ(mt.localPosition.y, 34);
  EXPECT_FLOAT_EQ(mt.localScale.x, 100 * 640 / 4.0f);  // simple: scaled to the margin
  EXPECT_FLOAT_EQ(mt.localScale.y, 100 * 68 / 8.0f);
  EXPECT_FLOAT_EQ(outside->maskBottom.node->transform().localPosition.y, -34);
  // The margin of 640 by 68, divided by the node's scale of 2 and 4, gives 320 by 17.
  EXPECT_EQ(outside->maskBottom.size, engine::Vector2(320, 17));  // sliced: drawn to size

  // The frame is now full height but 40 too narrow, so the top bar has to go off again and each
  // side gets a margin of 20, with its mask 10 outside the edge.
  frame->rect().sizeDelta = {600, 1136};
  frames.Step();
  EXPECT_FALSE(outside->top->activeSelf());
  EXPECT_TRUE(outside->left->activeSelf());
  EXPECT_TRUE(outside->right->activeSelf());
  EXPECT_EQ(outside->right->rect().sizeDelta, engine::Vector2(20, 1136));
  EXPECT_FLOAT_EQ(outside->maskLeft.node->transform().localPosition.x, -10);
  EXPECT_FLOAT_EQ(outside->maskRight.node->transform().localPosition.x, 10);
}

}  // namespace
