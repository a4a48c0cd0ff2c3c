// The popup stack as a player sees it: which popup is visible, whether the
// dark overlay is on, and what closing does to the others.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "ui/PopupFixture.h"
#include "ui/PopupWidgets.h"

namespace {

// A popup with a close button that counts how often the stack showed it.
class TestPopup : public AbstractPopup {
 public:
  // Counts OnActivate(true), which the stack calls when it shows a popup again; opening a popup
  // does not add to it.
  int shown = 0;
  int hidden = 0;
  void OnActivate(bool b) override {
    (b ? shown : hidden)++;
    // The base class still does its own work; the counting only comes on top.
    AbstractPopup::OnActivate(b);
  }
};

// Pairs a name, which becomes the node's name in the paths below, with a function that builds the
// popup under the root it is given.
engine::Template<TestPopup> TestPopupTemplate(std::string name) {
  return {std::move(name), [](engine::Node& root) -> TestPopup& {
            popupui::Panel(root, {300, 200});
            auto& self = root.AddComponent<TestPopup>();
            // The button and the popup live under the same root, so the captured reference lasts
            // as long as the button can be tapped.
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -60}, .size = {160, 60}}, "閉じる")
                .onClick.AddListener([&self] { self.Close(); });
            return self;
          }};
}

class MenuPopupStackTest : public PopupFixture {
 protected:
  // Without a parent the popup goes onto the stack under MenuPopup; with one it goes under that
  // node and stays off the stack. The result is null if the template makes nothing.
  TestPopup* Open(const std::string& name, engine::Node* parent = nullptr) {
    return manager->AddChild(parent, TestPopupTemplate(name));
  }
  bool DarkOn() { return ui.IsActive("Canvas/MenuPopup/dark"); }
};

TEST_F(MenuPopupStackTest, TwoOpenedInOneFrameShowOnlyTheSecondUntilItCloses) {
  TestPopup* a = Open("A");
  TestPopup* b = Open("B");
  ui.Step();
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/A"));
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/B"));
  EXPECT_TRUE(DarkOn());
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/B/btnClose"));
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/B"), nullptr);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/A"));
  // A was covered by B and comes back once when B closes, hence exactly one.
  EXPECT_EQ(a->shown, 1);
  EXPECT_EQ(manager->goStack.size(), 1u);
  (void)b;
}

TEST_F(MenuPopupStackTest, ClosingAPopupBelowTheTopShowsTheUnchangedTopAgain) {
  TestPopup* a = Open("A");
  TestPopup* b = Open("B");
  TestPopup* c = Open("C");
  manager->Close(b);
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/B"), nullptr);
  ASSERT_EQ(manager->goStack.size(), 2u);
  // The bottom of the stack is at index 0 and the visible top is the last entry.
  EXPECT_EQ(manager->goStack[0].get(), a);
  EXPECT_EQ(manager->goStack[1].get(), c);
  // C was on top before and after, yet closing B activates it again, so OnActivate(true) may reach
  // a popup that was already visible.
  EXPECT_EQ(c->shown, 1);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/C"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/A"));
}

TEST_F(MenuPopupStackTest, TopLayerDialogsNeitherHideTheTopNorCountForTheOverlay) {
  TestPopup* a = Open("A");
  TestPopup* top = Open("Top", manager->TopLayer());
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/A"));
  EXPECT_TRUE(ui.IsActive("Canvas/toplayer/Top"));
  // The top-layer dialog is not on the stack, so A remains the only entry and stays visible
  // beneath it.
  EXPECT_EQ(manager->goStack.size(), 1u);
  ASSERT_TRUE(ui.Tap("Canvas/toplayer/Top/btnClose"));
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/toplayer/Top"), nullptr);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/A"));
  EXPECT_EQ(a->shown, 0) << "the top was never hidden, so it is not shown again";
  EXPECT_EQ(a->hidden, 0);
  (void)top;
}

TEST_F(MenuPopupStackTest, CloseAllEmptiesTheStackAndLeavesTheTopLayer) {
  // Only top-layer dialogs open: nothing changes.
  Open("Top", manager->TopLayer());
  // With an empty stack this must leave the dialog open and the overlay off.
  manager->CloseAll();
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/toplayer/Top"));
  EXPECT_FALSE(DarkOn());

  TestPopup* a = Open("A");
  Open("B");
  ui.Step();
  EXPECT_TRUE(DarkOn());
  manager->CloseAll();
  // The stack is empty as soon as the call returns, while the nodes are looked for only after a
  // step.
  EXPECT_TRUE(manager->goStack.empty());
  EXPECT_EQ(a->shown, 0) << "CloseAll shows nothing again";
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/A"), nullptr);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/B"), nullptr);
  EXPECT_FALSE(DarkOn());
  EXPECT_TRUE(ui.IsActive("Canvas/toplayer/Top"));
}

TEST_F(MenuPopupStackTest, ASecondCloseFindsThePopupGoneAndChangesNothing) {
  TestPopup* a = Open("A");
  TestPopup* b = Open("B");
  b->Close();
  // Comes before any step, while the popup's node may still be waiting for its removal. The second
  // call must not pop A or show it again, so the count stays at 1.
  b->Close();
  EXPECT_EQ(a->shown, 1);
  ASSERT_EQ(manager->goStack.size(), 1u);
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/B"), nullptr);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/A"));
}

TEST_F(MenuPopupStackTest, PopupsUnderOtherParentsAreNeverStackedOrCounted) {
  engine::Node& screen = canvas->AddChild("Screen");
  // A layer set on the parent beforehand shows that the popup takes it over when it is made.
  screen.SetLayer(5);
  TestPopup* p = Open("Other", &screen);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->node().layer(), 5) << "the popup takes its parent's layer";
  ui.Step();
  EXPECT_TRUE(manager->goStack.empty());
  EXPECT_FALSE(DarkOn());
  p->Close();
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/Screen/Other"), nullptr);
}

TEST_F(MenuPopupStackTest, TheOverlayTakesTapsMeantForWhatLiesBelow) {
  int taps = 0;
  popupui::CaptionButton(*canvas, "Below", {.pos = {0, 300}, .size = {200, 80}}, "下")
      .onClick.AddListener([&] { ++taps; });
  // Later siblings lie in front, so without this the button, added last, would cover the popup
  // layer and receive the tap itself.
  canvas->Find("Below")->SetAsFirstSibling();
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/Below"));
  EXPECT_EQ(taps, 1);
  Open("A");
  ui.Step();
  // Tap still returns true here although the button gets nothing. The button spans 260 to 340
  // above the centre and the popup's panel reaches only 100, so it is the overlay that takes the
  // tap.
  ASSERT_TRUE(ui.Tap("Canvas/Below"));
  EXPECT_EQ(taps, 1);
}

TEST_F(MenuPopupStackTest, HideAndShowTakeTheWholeStackAlong) {
  Open("A");
  // Hides the layer without closing anything: A is still there for Show to bring back.
  manager->Hide();
  ui.Step();
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/A"));
  manager->Show();
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/A"));
}

// A template that throws opens nothing, and the log names the popup and
// the fault.
TEST_F(MenuPopupStackTest, AnEmptyOrThrowingTemplateMakesNothingAndTheThrowIsLogged) {
  // Has to exist before the template throws, or the message would not be captured.
  support::LogCapture log;
  // A template without a build function gives null and is no exception.
  EXPECT_EQ(manager->AddChild(nullptr, engine::Template<TestPopup>{"Empty", nullptr}), nullptr);
  engine::Template<TestPopup> throwing{
      "Bad", [](engine::Node&) -> TestPopup& { throw std::runtime_error("broken template"); }};
  // AddChild catches the exception and gives null, so callers have to check the result.
  EXPECT_EQ(manager->AddChild(nullptr, throwing), nullptr);
  EXPECT_TRUE(manager->goStack.empty());
  // The root made for the failed popup must not be left in the tree.
  EXPECT_EQ(canvas->Find("MenuPopup/Bad"), nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "MenuPopup: the template of popup Bad threw (broken template): nothing opened"))
      << log.Text();
}

TEST_F(MenuPopupStackTest, ThePopupLayerKeepsItsSiblingOrder) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < canvas->childCount(); ++i)
    names.push_back(canvas->GetChild(i)->name());
  EXPECT_EQ(names, (std::vector<std::string>{"MenuPopup", "toplayer", "Indicator"}));
  // The overlay is the first child, so popups added after it lie in front of it and can still be
  // tapped.
  EXPECT_EQ(canvas->Find("MenuPopup")->GetChild(0)->name(), "dark");
  for (const char* n : {"Indicator/mask", "Indicator/indicator", "Indicator/btnCancel"})
    EXPECT_NE(canvas->Find(n), nullptr) << n;
  EXPECT_EQ(MenuPopup::Instance(), manager);
}

}  // namespace
