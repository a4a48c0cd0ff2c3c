// The two check-box confirmations and the report of an account clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppScreens.h"
#include "ui/PopupFixture.h"
#include "ui/PopupRegistry.h"

namespace {

// Checks that an account clearing can be confirmed only with its box ticked, and that each button
// reports the right answer once. The two confirmations behave alike, so one loop runs the same
// steps on both, with their answers collected in a shared list. Sounds are taken after each tap,
// so each check hears only the tap before it.
class DialogAccountClearTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // RegisterAppScreens writes to the shared registry. It is put back once the manager has the
    // templates, so the app's screens don't stay there for other tests.
    PopupRegistry saved = PopupRegistry::Shared();
    RegisterAppScreens();
    manager->templates = PopupRegistry::Shared();
    PopupRegistry::Shared() = saved;
  }
  std::vector<bool> answers;
};

TEST_F(DialogAccountClearTest, OkIsUsableOnlyWhileTickedAndEachTickPlaysTheButtonSound) {
  for (const std::string name : {"DialogAccountClear", "DialogAccountClearConfirm"}) {
    answers.clear();
    auto record = [this](bool yes) { answers.push_back(yes); };
    if (name == "DialogAccountClear")
      MenuPopup::ShowDialogAccountClear(record);
    else
      MenuPopup::ShowDialogAccountClearConfirm(record);
    ui.Step();
    const std::string root = "Canvas/MenuPopup/" + name;
    EXPECT_FALSE(ui.IsInteractable(root + "/btnOK")) << name;
    // Tap returns true even though the button is not usable, so the empty answer list is what
    // proves that nothing happened.
    ASSERT_TRUE(ui.Tap(root + "/btnOK"));
    EXPECT_TRUE(answers.empty()) << name;
    ASSERT_TRUE(ui.Tap(root + "/toggleCheck"));
    EXPECT_EQ(TakeSound(), "button");
    EXPECT_TRUE(ui.IsInteractable(root + "/btnOK")) << name;
    ASSERT_TRUE(ui.Tap(root + "/toggleCheck"));
    EXPECT_EQ(TakeSound(), "button") << "unticking too";
    EXPECT_FALSE(ui.IsInteractable(root + "/btnOK"));
    ASSERT_TRUE(ui.Tap(root + "/toggleCheck"));
    // Drops the sound of the tick, so that the next check hears the OK button's own.
    TakeSound();
    ASSERT_TRUE(ui.Tap(root + "/btnOK"));
    EXPECT_EQ(TakeSound(), "button");
    EXPECT_EQ(answers, std::vector<bool>{true}) << name;
    ui.Step();
    EXPECT_EQ(ui.Find(root), nullptr);
  }
}

TEST_F(DialogAccountClearTest, CancelAnswersNoAndTheReportRunsItsCallback) {
  MenuPopup::ShowDialogAccountClear([this](bool yes) { answers.push_back(yes); });
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClear/btnCancel"));
  EXPECT_EQ(TakeSound(), "cancel");
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A counter and not a flag, so that a callback run twice would fail.
  int done = 0;
  MenuPopup::ShowDialogAccountClearComp([&done] { ++done; });
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogAccountClearComp/btnClose"));
  ui.Step();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogAccountClearComp"), nullptr);
}

}  // namespace
