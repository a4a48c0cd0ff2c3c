/*
 * Feeds synthetic pointer, touch and key input to the widgets through UiDriver and checks what
 * they report back: clicks, states, values, text and focus. Tests that build widgets step one
 * frame before their first input. Widgets are mostly looked up by their path from the canvas, so a
 * node's name is part of the test and renaming one breaks the lookup. Listeners write into local
 * variables of the test body, which therefore have to outlive any input that can still fire them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/PlaceNode.h"
#include "support/UiDriver.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vector2;

using support::Place;

class UiInputTest : public support::HeadlessApp {
 protected:
  UiInputTest() {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  // The listener keeps the pointer itself, so clicks has to stay valid for as long as the button
  // can be pressed. The rectangle counts y down from the parent's top-left corner.
  engine::Button& MakeButton(Node& parent, const char* name, Rect r, int* clicks) {
    Node& n = Place(parent, name, r);
    n.AddComponent<engine::Image>();
    auto& b = n.AddComponent<engine::Button>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // A vertical list of 20 buttons of 100 units in a 400-unit viewport.
  engine::ScrollView& MakeList(int* clicks) {
    Node& view = Place(canvas, "List", {0, 200, 300, 400});
    view.AddComponent<engine::Image>();
    view.AddComponent<engine::Mask>();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    Node& content = view.AddChild("Content");
    // Stretched across the viewport, so a sizeDelta of 0 in x means its full 300 units. Anchors
    // and pivot on the top edge make anchoredPosition.y 0 at the top of the list and 2000 - 400 =
    // 1600 at the bottom.
    content.rect().anchorMin = {0, 1};
    content.rect().anchorMax = {1, 1};
    content.rect().pivot = {0.5f, 1};
    content.rect().sizeDelta = {0, 2000};
    scroll.content = &content;
    for (int i = 0; i < 20; ++i) {
      std::string name = "Cell" + std::to_string(i);
      Node& cell = Place(content, "", {0, i * 100.0f, 300, 100});
      cell.SetName(name);
      cell.AddComponent<engine::Image>();
      // All cells add to the same counter, so a test learns that some cell was clicked but not
      // which one.
      cell.AddComponent<engine::Button>().onClick.AddListener([clicks] { ++*clicks; });
    }
    return scroll;
  }

  Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  // The app and frame stepper come from the base class, which is constructed before this member.
  support::UiDriver ui{app, frames};
};

TEST_F(UiInputTest, ClickReachesTheButtonAndItsStateIsSignalled) {
  int clicks = 0;
  auto& b = MakeButton(canvas, "btnOk", {100, 100, 200, 80}, &clicks);
  std::vector<engine::Selectable::SelectionState> states;
  b.onStateChanged.AddListener([&](auto s) { states.push_back(s); });
  frames.Step();
  EXPECT_TRUE(ui.Tap("Canvas/btnOk"));
  EXPECT_EQ(clicks, 1);
  using S = engine::Selectable::SelectionState;
  // One tap signals exactly two states, the press and the return to normal.
  EXPECT_EQ(states, (std::vector<S>{S::Pressed, S::Normal}));

  b.SetInteractable(false);
  // Tap reports success on a disabled button too, so the unchanged counter is what shows that no
  // click came through.
  EXPECT_TRUE(ui.Tap("Canvas/btnOk"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.IsInteractable("Canvas/btnOk"));
  EXPECT_EQ(states.back(), S::Disabled);
}

TEST_F(UiInputTest, ReleaseOffThePressTargetGivesNoClick) {
  int clicks = 0;
  MakeButton(canvas, "btnOk", {100, 100, 200, 80}, &clicks);
  frames.Step();
  Vector2 on = ui.CenterOf(*ui.Find("Canvas/btnOk"));
  ui.PointerDown(on);
  // The press gets a frame of its own, so the button has taken it before the pointer moves away.
  ui.Step();
  // The button is 80 units high, so 300 below its centre is well outside it.
  ui.PointerUp({on.x, on.y - 300});
  ui.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, DragOnACellScrollsTheListAndCancelsTheClick) {
  int clicks = 0;
  auto& list = MakeList(&clicks);
  std::vector<Vector2> values;
  list.onValueChanged.AddListener([&](Vector2 v) { values.push_back(v); });
  frames.Step();
  EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1);  // at the top
  // A short movement under the threshold is still a click.
  Vector2 at = ui.CenterOf(*ui.Find("Canvas/List/Content/Cell1"));
  // The pointer moves only 4 units in all, so the press still counts as a click on the cell.
  ui.Drag(at, at + Vector2{0, 4}, 2);
  EXPECT_EQ(clicks, 1);
  clicks = 0;

  Vector2 from = ui.CenterOf(*ui.Find("Canvas/List/Content/Cell2"));
  // Dragging upwards raises the content and shows later cells. 300 units stay well inside the
  // range of 1600, so the elastic edge does not come into play.
  ui.Drag(from, from + Vector2{0, 300}, 10);
  EXPECT_EQ(clicks, 0);
  float y = ui.Find("Canvas/List/Content")->rect().anchoredPosition.y;
  EXPECT_GT(y, 250);
  EXPECT_FALSE(values.empty());
  // Inertia carries it on, then it stops.
  ui.Step(300);
  // y was taken at the moment of release, so a larger value now can only come from the movement
  // that went on afterwards.
  EXPECT_GT(ui.Find("Canvas/List/Content")->rect().anchoredPosition.y, y);
  EXPECT_EQ(list.velocity(), (Vector2{0, 0}));
}

TEST_F(UiInputTest, ElasticEdgeSpringsBackAndPositionCanBeSet) {
  int clicks = 0;
  auto& list = MakeList(&clicks);
  frames.Step();
  Vector2 from = ui.CenterOf(*ui.Find("Canvas/List/Content/Cell0"));
  // The list is already at its top, so pulling down moves the content to a negative y, outside its
  // normal range.
  ui.Drag(from, from - Vector2{0, 200}, 5);  // pull past the top
  EXPECT_LT(ui.Find("Canvas/List/Content")->rect().anchoredPosition.y, 0);
  ui.Step(120);
  EXPECT_NEAR(ui.Find("Canvas/List/Content")->rect().anchoredPosition.y, 0, 0.5);

  // The normalized position runs against the offset: 1 is offset 0, 0 is offset 1600, and 0.5 is
  // 800. It takes effect at once, without a step.
  list.SetVerticalNormalizedPosition(0);  // the bottom
  EXPECT_NEAR(ui.Find("Canvas/List/Content")->rect().anchoredPosition.y, 1600, 0.01);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-4);
  list.SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(ui.Find("Canvas/List/Content")->rect().anchoredPosition.y, 800, 0.01);
}

TEST_F(UiInputTest, DisabledEventSystemRoutesNothing) {
  int clicks = 0;
  MakeButton(canvas, "btnOk", {100, 100, 200, 80}, &clicks);
  frames.Step();
  engine::EventSystem::SetEnabled(false);
  ui.Tap("Canvas/btnOk");
  EXPECT_EQ(clicks, 0);
  // The switch is static and does not belong to the fixture, so it is turned on again here. The
  // second tap also shows that the button itself works and that only the switch held back the
  // first one.
  engine::EventSystem::SetEnabled(true);
  ui.Tap("Canvas/btnOk");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, HitsRespectMasksTransparencyAndCanvasGroups) {
  int under = 0, masked = 0;
  // Covers the whole screen and is added first, so it lies below everything else and catches
  // whatever the later nodes let through.
  MakeButton(canvas, "under", {0, 0, 640, 1136}, &under);
  Node& maskNode = Place(canvas, "mask", {100, 100, 100, 100});
  maskNode.AddComponent<engine::Image>();
  maskNode.AddComponent<engine::Mask>();
  // Half of the button sticks out of the mask.
  MakeButton(maskNode, "btn", {50, 0, 100, 100}, &masked);
  frames.Step();
  float s = 1;
  ui.TapAt({(100 + 75) * s, 1136 - 150});  // inside the mask
  EXPECT_EQ(masked, 1);
  ui.TapAt({(100 + 125) * s, 1136 - 150});  // outside the mask: the one below
  EXPECT_EQ(masked, 1);
  EXPECT_EQ(under, 1);

  // A fully transparent input target still blocks.
  Node& cover = Place(canvas, "cover", {0, 500, 640, 200});
  // Hit testing goes by the rectangle, not by the colour's alpha. The cover spans 500 to 700 from
  // the top, and the tap at 600 lands in its middle.
  cover.AddComponent<engine::Image>().SetColor(engine::Color::clear());
  frames.Step();
  ui.TapAt({320, 1136 - 600});
  EXPECT_EQ(under, 1);
  // A group that does not block lets it through; a non-interactable group
  // stops the buttons below it.
  auto& group = cover.AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  ui.TapAt({320, 1136 - 600});
  EXPECT_EQ(under, 2);
  auto& all = canvas.AddComponent<engine::CanvasGroup>();
  // This group sits on the canvas, so it reaches the button below it in the tree even though that
  // button has no group of its own.
  all.interactable = false;
  ui.TapAt({320, 1136 - 600});
  EXPECT_EQ(under, 2);
  EXPECT_FALSE(ui.IsInteractable("Canvas/under"));
}

TEST_F(UiInputTest, TwoFingersPressTwoButtonsAndPollingSeesThePrimary) {
  int a = 0, b = 0;
  MakeButton(canvas, "a", {0, 0, 200, 200}, &a);
  MakeButton(canvas, "b", {300, 0, 200, 200}, &b);
  frames.Step();
  Vector2 pa = ui.CenterOf(*ui.Find("Canvas/a"));
  Vector2 pb = ui.CenterOf(*ui.Find("Canvas/b"));
  // The second argument is the finger. Each finger keeps its own press target, so neither press
  // cancels the other.
  ui.PointerDown(pa, 0);
  ui.PointerDown(pb, 1);
  ui.Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  // Mouse polling follows finger 0 and ignores the later press at pb, while touchCount sees both.
  EXPECT_EQ(engine::Input::mousePosition(), pa);
  EXPECT_EQ(engine::Input::touchCount(), 2);
  ui.Step();
  // The down flag lasts for the frame of the press only; GetMouseButton stays true for as long as
  // the finger is held.
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  // The fingers lift in the reverse order, and both buttons still get their click.
  ui.PointerUp(pb, 1);
  ui.PointerUp(pa, 0);
  ui.Step();
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(UiInputTest, BackKeyIsSeenForOneFrame) {
  // The key code of the Android back button. The press can already be polled when Key returns, and
  // the next step clears it.
  ui.Key(SDLK_AC_BACK);
  EXPECT_TRUE(engine::Input::backKeyDown());
  ui.Step();
  EXPECT_FALSE(engine::Input::backKeyDown());
}

TEST_F(UiInputTest, TogglesNotifyWhenSetFromCodeAndKeepOneOnInAGroup) {
  Node& g = Place(canvas, "group", {0, 0, 640, 200});
  auto& group = g.AddComponent<engine::ToggleGroup>();
  std::vector<std::pair<int, bool>> seen;
  std::vector<engine::Toggle*> ts;
  for (int i = 0; i < 3; ++i) {
    Node& n = Place(g, "", {i * 200.0f, 0, 180, 180});
    n.SetName("t" + std::to_string(i));
    n.AddComponent<engine::Image>();
    auto& t = n.AddComponent<engine::Toggle>();
    t.SetGroup(&group);
    // The index is captured by value because the loop variable is gone by the time the listener
    // runs; seen outlives the loop and is taken by reference.
    t.onValueChanged.AddListener([&seen, i](bool on) { seen.push_back({i, on}); });
    ts.push_back(&t);
  }
  frames.Step();  // the group turns the first one on
  EXPECT_TRUE(ts[0]->isOn());
  // Drops what the group's own first choice reported, so that the next check sees only the change
  // made below.
  seen.clear();

  ts[2]->SetIsOn(true);
  // The old toggle reports off before the new one reports on.
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
  seen.clear();
  // Silent for the whole group: toggle 2 goes off as well, and its listener is not told either.
  ts[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(ts[2]->isOn());
  ts[1]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(ts[1]->isOn());
  EXPECT_TRUE(seen.empty());
  // A tap follows the same rule as a change from code: toggle 1 goes off first, then toggle 0
  // comes on.
  ui.Tap("Canvas/group/t0");
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
}

TEST_F(UiInputTest, InputFieldTypesCountsUtf16AndLetsListenersRewrite) {
  Node& f = Place(canvas, "input", {20, 20, 400, 60});
  f.AddComponent<engine::Image>();
  // The field is never handed this label, yet the password check further down reads the field's
  // output from it, so the field finds it through the tree.
  Node& label = f.AddChild("Text");
  label.rect().anchorMin = {0, 0};
  label.rect().anchorMax = {1, 1};
  label.rect().sizeDelta = {0, 0};
  label.AddComponent<engine::Text>();
  auto& field = f.AddComponent<engine::InputField>();
  field.characterLimit = 5;
  std::vector<std::string> changes;
  std::string ended;
  field.onValueChanged.AddListener([&](const std::string& t) {
    changes.push_back(t);
    // Rewrites: no exclamation marks.
    if (t.find('!') != std::string::npos) {
      // The listener changes the field from inside its own notification. The rewritten text holds
      // no exclamation mark, so another notification would not rewrite again.
      std::string s = t;
      std::erase(s, '!');
      field.SetText(s);
    }
  });
  field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  frames.Step();
  ASSERT_TRUE(ui.Tap("Canvas/input"));
  EXPECT_TRUE(field.isFocused());
  // Text still being composed by an input method is kept apart from the field's text until it is
  // committed, which Type does here.
  ui.Compose("あい");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.compositionString(), "あい");
  ui.Type("あい");
  ui.Type("!");
  EXPECT_EQ(field.text(), "あい");
  ui.Type("😀x");  // an emoji takes two units: 4 of 5
  EXPECT_EQ(engine::InputField::Utf16Length(field.text()), 5);
  // The field holds 2 + 2 + 1 = 5 units and is full, so this letter is dropped.
  ui.Type("y");
  EXPECT_EQ(field.text(), "あい😀x");
  ui.Key(SDLK_BACKSPACE);
  EXPECT_EQ(field.text(), "あい😀");
  // Return ends the editing: focus goes, and onEndEdit receives the final text.
  ui.Key(SDLK_RETURN);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, "あい😀");
  // The first notification carries the committed text, not an empty string from the composing
  // stage.
  EXPECT_EQ(changes.front(), "あい");

  field.contentType = engine::InputField::ContentType::Password;
  field.SetText("abc");
  // Only the label is masked, with one star for each character. The field keeps the real text, and
  // TextOf on the field returns that.
  EXPECT_EQ(label.GetComponent<engine::Text>()->text, "***");
  EXPECT_EQ(ui.TextOf("Canvas/input"), "abc");
}

TEST_F(UiInputTest, DropdownListsOptionsAndReportsTheChoice) {
  Node& d = Place(canvas, "dropdown", {20, 300, 300, 60});
  d.AddComponent<engine::Image>();
  Node& caption = d.AddChild("Label");
  caption.rect().anchorMin = {0, 0};
  caption.rect().anchorMax = {1, 1};
  caption.rect().sizeDelta = {0, 0};
  auto& dd = d.AddComponent<engine::Dropdown>();
  dd.captionText = &caption.AddComponent<engine::Text>();
  // Markup in an option is kept as it is: the caption below shows the first option, tags included,
  // before anything has been chosen.
  dd.AddOptions({"<color=#ff0000>赤</color>", "青", "緑"});
  int chosen = -1;
  dd.onValueChanged.AddListener([&](int v) { chosen = v; });
  frames.Step();
  EXPECT_EQ(ui.TextOf("Canvas/dropdown/Label"), "<color=#ff0000>赤</color>");
  ASSERT_TRUE(ui.Tap("Canvas/dropdown"));
  ASSERT_TRUE(dd.isShown());
  // The open list hangs under the canvas, not under the dropdown, and its items are numbered from
  // 0, so "Item 2" is the third option.
  ASSERT_TRUE(ui.Tap("Canvas/Dropdown List/Content/Item 2"));
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(dd.value(), 2);
  EXPECT_FALSE(ui.IsActive("Canvas/Dropdown List"));
  // A press outside closes the list without a choice.
  ui.Tap("Canvas/dropdown");
  ASSERT_TRUE(dd.isShown());
  // The dropdown spans x from 20 to 320 near the upper part of the screen; this point is close to
  // the bottom right corner, clear of it.
  ui.TapAt({600, 20});
  EXPECT_FALSE(dd.isShown());
  EXPECT_EQ(chosen, 2);
  // Three options make 2 the highest index.
  dd.SetValue(7);  // clamped
  EXPECT_EQ(dd.value(), 2);
}

}  // namespace
