// Touch, long-tap, repeat, button-look and tab input driven by pointer
// scripts through the real event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/Layout.h"
#include "ui/input/TouchInput.h"
#include "ui/input/UIButtonCustom.h"
#include "ui/input/UICustomButton.h"
#include "ui/input/UIEventLongTap.h"
#include "ui/input/UIEventLongTapeRepeat.h"
#include "ui/input/UITab.h"
#include "ui/input/UITabGroup.h"

namespace {

using engine::Vector2;

class InputTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  // A 200x200 input target in the middle of the screen.
  engine::Node& Pad(engine::Node& parent, const char* name) {
    // No position is given, so a pad lies in the middle of its parent until a test moves it.
    return ui::Image(parent, name, {.size = {200, 200}}, nullptr).node();
  }
  Vector2 Center(engine::Node& n) { return ui.CenterOf(n); }
  // Frames since the first one of the test.
  int frame() const { return engine::Time::frameCount(); }

  // Member initialisers run after the base class has its app and before SetUp, so the derived
  // fixtures can hang their objects on the canvas at once.
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  support::UiDriver ui{app, frames};
  // Callbacks append one line each, so a single comparison checks which events came, how often, in
  // what order and with what values.
  std::vector<std::string> log;
};

class TouchInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine::Node& pad = Pad(canvas, "Pad");
    touch = &pad.AddComponent<TouchInput>();
    at = Center(pad);
    // Positions are logged relative to the pad's centre and cut to whole numbers, so a press 10
    // units to the right reads "start 10,0". The returned callback keeps only the pointer to the
    // word, so pass string literals, which outlive it.
    auto say = [this](const char* what) {
      return [this, what](Vector2 p) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x - at.x)) + "," +
                      std::to_string(static_cast<int>(p.y - at.y)));
      };
    };
    touch->onTap = say("tap");
    touch->onTapStart = say("start");
    touch->onLongtapStart = say("long");
    touch->onLongtapEnd = say("longEnd");
    touch->onBeginDrag = say("beginDrag");
    touch->onEndDrag = say("endDrag");
    // Offsets and deltas are differences already, so the centre is not subtracted here.
    auto vec = [this](const char* what) {
      return [this, what](Vector2 v) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(v.x)) + "," +
                      std::to_string(static_cast<int>(v.y)));
      };
    };
    touch->onDraging = vec("offset");
    touch->onDragingDelta = vec("delta");
    // The component gets one frame before the first pointer event of a test.
    frames.Step();
  }
  TouchInput* touch = nullptr;
  Vector2 at;
};

TEST_F(TouchInputTest, ASecondFingerIsIgnoredPressAndRelease) {
  ui.PointerDown(at, 0);
  ui.Step();
  // Finger 1 presses and releases while finger 0 is still down. Had it been accepted, the log
  // would hold a second start or a tap at 10,0; instead finger 0 keeps its press and still ends in
  // a tap.
  ui.PointerDown(at + Vector2{10, 0}, 1);
  ui.Step();
  ui.PointerUp(at + Vector2{10, 0}, 1);
  ui.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0,0"}));
  ui.PointerUp(at, 0);
  ui.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0,0", "tap 0,0"}));
}

TEST_F(TouchInputTest, HoldingRaisesOneLongTapAndItsEndInsteadOfATap) {
  touch->enableLongTap = true;
  ui.PointerDown(at);
  // At 60 frames a second, 23 frames are about 0.38 s and the next two bring the hold to about
  // 0.42 s, so the 0.4 s threshold falls between the two steps. The 30 frames after that show that
  // the long tap is not raised again.
  ui.Step(23);
  EXPECT_EQ(log.size(), 1u);  // under 0.4 s
  ui.Step(2);
  ui.Step(30);
  ui.PointerUp(at);
  ui.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0,0", "long 0,0", "longEnd 0,0"}));
}

TEST_F(TouchInputTest, DragAfterAPressGivesOffsetsAndDeltasAndNoTap) {
  ui.PointerDown(at);
  ui.Step(12);  // 0.2 s
  ui.PointerMove(at + Vector2{0, 30});
  ui.Step();
  ui.PointerMove(at + Vector2{0, 80});
  ui.Step();
  ui.PointerMove(at + Vector2{0, 100});
  ui.Step();
  ui.PointerUp(at + Vector2{0, 100});
  ui.Step();
  // Offsets count from the point where the drag began, not from the press: with the begin at 30,
  // the moves to 80 and 100 give 50 and 70. Deltas count from the move before, giving 50 and 20.
  // The first pair is zero because the drag begins with that very move.
  EXPECT_EQ(log, (std::vector<std::string>{"start 0,0", "beginDrag 0,30", "offset 0,0", "delta 0,0",
                                           "offset 0,50", "delta 0,50", "offset 0,70", "delta 0,20",
                                           "endDrag 0,100"}));
  EXPECT_EQ(touch->pointerId, TouchInput::INVALID_POINTOR_ID);
}

TEST_F(TouchInputTest, CancelTapEndsARunningLongTapOnlyAndFreesThePointer) {
  touch->enableLongTap = true;
  ui.PointerDown(at);
  ui.Step(2);
  // After two frames no long tap is running yet, so the cancel must add nothing to the log.
  touch->CancelTap();
  EXPECT_EQ(log, (std::vector<std::string>{"start 0,0"}));
  ui.PointerUp(at);
  ui.Step();
  // That this press is taken at all shows that the cancelled pointer was let go. Thirty frames
  // later its long tap is running, and the cancel ends it at the pressed point without waiting for
  // a release.
  ui.PointerDown(at + Vector2{5, 5});
  ui.Step(30);
  touch->CancelTap();
  EXPECT_EQ(log.back(), "longEnd 5,5");
  ui.PointerUp(at);
  ui.Step();
  EXPECT_EQ(log.back(), "longEnd 5,5");  // no tap after the cancel
}

TEST_F(TouchInputTest, UiPositionsAreInTheObjectsOwnFrame) {
  touch->useUIposition = true;
  ui.PointerDown(at + Vector2{40, -20});
  ui.Step();
  // The canvas is 640 wide on a 640-pixel screen: one unit per pixel, from
  // the pad's centre.
  EXPECT_NEAR(touch->pointorPos.x, 40, 0.01);
  EXPECT_NEAR(touch->pointorPos.y, -20, 0.01);
}

class LongTapTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Inside a scroll view, so that moving the finger makes a drag.
    engine::Node& view = ui::Image(canvas, "View", {.size = {600, 600}}, nullptr).node();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    // Without inertia the list stops where the finger leaves it, so a centre measured after a drag
    // stays correct.
    scroll.inertia = false;
    // The content is twice as high as its view, which leaves room for a drag to scroll it.
    engine::Node& content = ui::Box(view, "Content", {.size = {600, 1200}});
    scroll.content = &content;
    engine::Node& pad = Pad(content, "Pad");
    tap = &pad.AddComponent<UIEventLongTap>();
    tap->onClick.AddListener([this] { log.push_back("click@" + std::to_string(frame())); });
    tap->onLongtap.AddListener([this] { log.push_back("long@" + std::to_string(frame())); });
    repeat = &Pad(canvas, "Repeat").AddComponent<UIEventLongTapeRepeat>();
    // The pad then covers 300 to 500 above the middle, while the view ends at 300, so the two
    // targets do not overlap and each press reaches the one it is meant for.
    repeat->node().rect().anchoredPosition = {0, 400};
    repeat->onClick.AddListener([this] { log.push_back("click"); });
    repeat->onLongtap.AddListener([this] { log.push_back("repeat@" + std::to_string(frame())); });
    repeat->onUp.AddListener([this] { log.push_back("up"); });
    frames.Step();
    at = Center(pad);
  }
  UIEventLongTap* tap = nullptr;
  UIEventLongTapeRepeat* repeat = nullptr;
  Vector2 at;
};

TEST_F(LongTapTest, AReleaseJustUnderTheThresholdClicks) {
  ui.PointerDown(at);
  ui.Step(17);  // 0.28 s
  ui.PointerUp(at);
  ui.Step();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 5), "click");
}

TEST_F(LongTapTest, HoldingRaisesTheLongTapWhileDownAndNoClickAfter) {
  ui.PointerDown(at);
  // The press is handled during this frame, so the frame number is read after it and later frames
  // are counted from there.
  ui.Step();
  int pressed = frame();
  ui.Step(20);
  ASSERT_EQ(log.size(), 1u);
  // Eighteen frames are 0.3 s, the threshold that the 17 frames of the click test stay just under.
  EXPECT_EQ(log[0], "long@" + std::to_string(pressed + 18));
  ui.PointerUp(at);
  ui.Step();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(LongTapTest, ADragReleasedEarlyRaisesNeitherButAHeldPressStillLongTaps) {
  // The drag is over in a few frames, well under the threshold, and the 30 frames that follow show
  // that no long tap comes once the finger is up.
  ui.Drag(at, at + Vector2{0, 120}, 6);
  ui.Step(30);
  EXPECT_TRUE(log.empty());
  at = Center(tap->node());  // the drag moved the list
  ui.PointerDown(at);
  // Twenty frames are past the threshold, so the long tap is out before the finger moves. The drag
  // and the release after it must add nothing.
  ui.Step(20);
  ui.PointerMove(at + Vector2{0, 100});
  ui.Step();
  ui.PointerUp(at + Vector2{0, 100});
  ui.Step();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 4), "long");
}

TEST_F(LongTapTest, HoldingRepeatsFromAboutPointFourSecondsThenEveryTenth) {
  engine::Node* pad = ui.Find("Canvas/Repeat");
  ASSERT_NE(pad, nullptr);
  ui.PointerDown(Center(*pad));
  ui.Step();
  int pressed = frame();
  ui.Step(59);  // held 1 s
  ui.PointerUp(Center(*pad));
  ui.Step();
  // This local list hides the fixture's position of the same name; it holds the repeats as frames
  // since the press.
  std::vector<int> at;
  for (const std::string& s : log)
    if (s.rfind("repeat@", 0) == 0) at.push_back(std::stoi(s.substr(7)) - pressed);
  // In the 59 frames held after the press there is room for repeats at 24, 30, 36, 42, 48 and 54,
  // which makes six.
  ASSERT_GE(at.size(), 6u);
  // One frame of slack either way, since summed frame times may cross a limit a frame early or
  // late.
  EXPECT_NEAR(at[0], 24, 1);  // 0.4 s
  for (std::size_t i = 1; i < at.size(); ++i)
    EXPECT_NEAR(at[i] - at[i - 1], 6, 1);
  EXPECT_EQ(log.back(), "up");
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
  log.clear();
  ui.Tap(*pad);
  // A short tap gives the click alone: the up event, seen above after a repeating hold, is not
  // raised here.
  EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

class TabTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine::Node& bar = ui::Box(canvas, "Tabs", {.size = {600, 100}});
    group = &bar.AddComponent<UITabGroup>();
    // The starting tab is chosen before the first frame, so the group comes up with tab 1 already
    // locked and raises no event for it.
    group->selected = 1;
    for (int i = 0; i < 3; ++i) {
      // The tabs stand at -200, 0 and 200 and are 180 wide, so they leave gaps of 20 and a tap at
      // one centre cannot hit a neighbour.
      engine::Node& t = ui::Image(bar, "tab" + std::to_string(i),
                                  {.pos = {-200.0f + 200 * i, 0}, .size = {180, 100}}, nullptr)
                            .node();
      // Nothing here adds the tabs to the group's list; after the first frame all three are in it.
      t.AddComponent<UITab>();
    }
    group->onSelect.AddListener([this](int i) { log.push_back("select " + std::to_string(i)); });
    frames.Step();
  }
  // The bounds-checked access throws for a tab that is not there instead of reading past the list.
  UITab& Tab(int i) { return *group->tabs.at(static_cast<std::size_t>(i)); }
  UITabGroup* group = nullptr;
};

TEST_F(TabTest, ClickingAnotherTabSelectsItAndFreesTheFormerOne) {
  ASSERT_EQ(group->tabs.size(), 3u);
  EXPECT_FALSE(Tab(1).IsInteractable());
  EXPECT_TRUE(Tab(2).IsInteractable());
  ASSERT_TRUE(ui.Tap("Canvas/Tabs/tab2"));
  EXPECT_EQ(group->selected, 2);
  EXPECT_TRUE(Tab(1).IsInteractable());
  EXPECT_FALSE(Tab(2).IsInteractable());
  // The tap itself is still carried out and returns true; what must be missing is a second "select
  // 2" in the log.
  ASSERT_TRUE(ui.Tap("Canvas/Tabs/tab2"));  // the selected tab cannot be clicked again
  EXPECT_EQ(log, (std::vector<std::string>{"select 2"}));
}

TEST_F(TabTest, DisabledTabsAreMarkedSelectedSilentlyAndUnknownIndexesIgnored) {
  Tab(0).isDisabled = true;
  // Choosing a disabled tab from code does move the selection to it, but without an event.
  group->OnSelect(0);
  EXPECT_EQ(group->selected, 0);
  EXPECT_FALSE(Tab(0).IsInteractable());
  group->OnSelect(3);
  group->OnSelect(-1);
  EXPECT_EQ(group->selected, 0);
  group->Set(2);
  EXPECT_TRUE(log.empty());
  // Tab 0 is no longer the selected one, yet it stays locked because it is disabled, while tab 1
  // is free again.
  EXPECT_FALSE(Tab(0).IsInteractable());
  EXPECT_TRUE(Tab(1).IsInteractable());
}

TEST_F(InputTest, ButtonLooksFollowTheVisualState) {
  // Both sprites use the same white texture, so only their names show which one the button wears.
  auto enabled = engine::Sprite::Create(engine::Texture::White(), "on");
  auto off = engine::Sprite::Create(engine::Texture::White(), "off");
  engine::Image& face = ui::Image(canvas, "btn", {.size = {200, 80}}, enabled);
  engine::Image& icon = ui::Image(face.node(), "icon", {.size = {40, 40}}, nullptr);
  auto& b = face.node().AddComponent<UICustomButton>();
  // Each look holds the button's sprite, the icon and the icon's alpha.
  b.s_enable = {enabled, &icon, 1};
  b.s_disable = {off, &icon, 0.4f};
  frames.Step();
  b.SetInteractable(false);
  // The look follows the state on a frame, so each change is stepped before it is checked.
  frames.Step();
  EXPECT_EQ(ui.SpriteName("Canvas/btn"), "off");
  EXPECT_FLOAT_EQ(icon.color().a, 0.4f);
  b.SetInteractable(true);
  frames.Step();
  EXPECT_EQ(ui.SpriteName("Canvas/btn"), "on");
  EXPECT_FLOAT_EQ(icon.color().a, 1);

  // This component sits on the canvas and not on the button, so it controls the button only
  // through its fields. It applies colour and visibility at once, with no frame in between.
  auto& custom = canvas.AddComponent<UIButtonCustom>();
  EXPECT_FALSE(custom.IsInteractable());  // no button
  custom.button = &b;
  custom.img = &icon;
  custom.Interactable(false);
  EXPECT_FALSE(custom.IsInteractable());
  EXPECT_EQ(icon.color(), custom.disableColor);
  custom.ButtonActive(false);
  EXPECT_FALSE(ui.IsActive("Canvas/btn"));
}

}  // namespace
