// The title selection and the new-title notice against the reference
// server: the one frame, taking the worn title off, what closing sends, and
// the notice handing over to the selection.
#include <gtest/gtest.h>

#include <string>

#include "social/ProfileFixture.h"
#include "social/syougou/GetSyougou.h"
#include "social/syougou/SyougouSelect.h"
#include "ui/PopupKinds.h"

namespace {

// Drives the title selection and the new-title notice, and counts the requests they send. A test
// sets the player's titles and the worn one before Open, because the popup measures the choice
// against the title worn at opening. Closing sends changeSyogo if the two differ, then resetNewFlg
// if a title is new, and the popup goes away only when what it sent has succeeded. SetUp registers
// both popups, since the notice can open the selection.
const std::string kPopup = "Canvas/MenuPopup/SyougouSelect/";

class SyougouSelectTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the
    // registration would run for a skipped test.
    if (IsSkipped()) return;
    manager->templates.Register<popup::SyougouSelect>(SyougouSelectTemplate(),
                                                      [](SyougouSelect& p) { p.Initialize(); });
    manager->templates.Register<popup::GetSyougou>(
        GetSyougouTemplate(), [](GetSyougou& p, PopupOkDelegate ok) { p.Show(std::move(ok)); });
  }
  void Open() {
    MenuPopup::ShowSyougouSelect();
    ui.Step(4);
  }
  // Without a part the path ends at the item itself, with no slash after it.
  std::string Cell(int i, const char* part = "") const {
    return kPopup + "scroll/Content/item" + std::to_string(i) + (*part ? "/" : "") + part;
  }
  bool Shown() const { return ui.IsActive("Canvas/MenuPopup/SyougouSelect"); }
  // True means that the popup closed or the error dialog came up, so callers still check Shown()
  // or tap the dialog away.
  bool CloseAndWait() {
    if (!ui.Tap(kPopup + "btnClose")) return false;
    return ui.StepUntil([&] { return !Shown() || ui.IsActive("Canvas/MenuPopup/DialogNetError"); });
  }
};

TEST_F(SyougouSelectTest, WithoutTitlesNothingShowsAndClosingSendsNothing) {
  user().syogoId = 0;
  // The list itself is missing here, not just empty.
  info().userSyogoList.reset();
  Open();
  EXPECT_TRUE(ui.IsActive(kPopup + "scroll/goNothing"));
  ASSERT_TRUE(CloseAndWait());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(api.Count("changeSyogo"), 0);
  EXPECT_EQ(api.Count("resetNewFlg"), 0);
}

TEST_F(SyougouSelectTest, TitlesInTheServersOrderWithTheOneFrameAndTheNewMarks) {
  Title(5);
  Title(2, true);
  Title(9);
  user().syogoId = 2;
  Open();
  EXPECT_FALSE(ui.IsActive(kPopup + "scroll/goNothing"));
  struct Row {
    int index;
    bool frame, isNew;
  };
  // Cells keep the order 5, 2, 9 and aren't sorted by id, so the worn and new title 2 is at index
  // 1.
  for (const Row& r : {Row{0, false, false}, Row{1, true, true}, Row{2, false, false}}) {
    EXPECT_EQ(ui.IsActive(Cell(r.index, "goSelected")), r.frame) << r.index;
    EXPECT_EQ(ui.IsActive(Cell(r.index, "btnSelect/goNew")), r.isNew) << r.index;
  }
  // Another title moves the frame; the framed one tapped takes it off.
  ASSERT_TRUE(ui.Tap(Cell(2, "btnSelect")));
  EXPECT_FALSE(ui.IsActive(Cell(1, "goSelected")));
  EXPECT_TRUE(ui.IsActive(Cell(2, "goSelected")));
  ASSERT_TRUE(ui.Tap(Cell(2, "btnSelect")));
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(ui.IsActive(Cell(i, "goSelected"))) << i;
  // The popup leaves the marks in the player's data alone.
  EXPECT_TRUE((*info().userSyogoList)[1]->isNew);
}

TEST_F(SyougouSelectTest, ClosingSendsTheChangeOnlyWhenChangedAndTheResetOnlyWithNewTitles) {
  struct Case {
    const char* what;
    std::vector<int> taps;  // cells tapped in order
    bool anyNew;
    const char* change;  // expected changeSyogo keys, "" none
  };
  // Title 1 is worn and in cell 0, title 4 in cell 1. Tapping cell 0 takes the title off and sends
  // id 0. Tapping 1 and then 0 ends on the worn title again, so no change is sent, but the new
  // title still causes the reset.
  const Case cases[] = {
      {"worn title off, one new", {0}, true, R"("syogoId":0)"},
      {"worn title off, none new", {0}, false, R"("syogoId":0)"},
      {"another, then the worn one again", {1, 0}, true, ""},
      {"nothing tapped, none new", {}, false, ""},
  };
  for (const Case& c : cases) {
    info().userSyogoList->clear();
    Title(1);
    Title(4, c.anyNew);
    user().syogoId = 1;
    // The counts run on through all the cases, so each case compares with its own start.
    const int changes = api.Count("changeSyogo"), resets = api.Count("resetNewFlg");
    Open();
    for (int tap : c.taps)
      ASSERT_TRUE(ui.Tap(Cell(tap, "btnSelect"))) << c.what;
    ASSERT_TRUE(CloseAndWait()) << c.what;
    EXPECT_FALSE(Shown()) << c.what;
    EXPECT_EQ(api.Count("changeSyogo") - changes, *c.change ? 1 : 0) << c.what;
    if (*c.change) {
      EXPECT_EQ(api.Keys("changeSyogo"), c.change) << c.what;
    }
    EXPECT_EQ(api.Count("resetNewFlg") - resets, c.anyNew ? 1 : 0) << c.what;
    if (c.anyNew) {
      EXPECT_EQ(api.Keys("resetNewFlg"), R"("targetType":3,"targetId":0)") << c.what;
    }
    ui.Step(2);
  }
}

// Three closes: the change is refused; the change passes but the reset is refused; both pass. That
// makes three changeSyogo and two resetNewFlg requests.
TEST_F(SyougouSelectTest, AFailureKeepsThePopupAndTheNextCloseRunsTheStepsAgain) {
  Title(1);
  Title(4, true);
  user().syogoId = 1;
  Open();
  ASSERT_TRUE(ui.Tap(Cell(0, "btnSelect")));
  const char* refusal = R"({"resultType":1,"resultCode":1,"nextSceneType":1,"dialogMsg":"だめ"})";
  // A scripted reply serves one request; the next changeSyogo gets the server's own answer.
  api.Reply("changeSyogo", refusal);
  ASSERT_TRUE(CloseAndWait());
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(3);
  ASSERT_TRUE(Shown());
  // The reset waits for the change to succeed, so a refused change means that none was sent.
  EXPECT_EQ(api.Count("resetNewFlg"), 0);
  // The change goes through, the reset fails: still open.
  api.Reply("resetNewFlg", refusal);
  ASSERT_TRUE(CloseAndWait());
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(3);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(api.Count("changeSyogo"), 2);
  // The choice still differs from the title worn at opening: both again.
  ASSERT_TRUE(CloseAndWait());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(api.Count("changeSyogo"), 3);
  EXPECT_EQ(api.Count("resetNewFlg"), 2);
}

TEST_F(SyougouSelectTest, TheNoticeLetsTheQueueGoOnAndOpensTheSelection) {
  Title(1, true);
  user().syogoId = 1;
  int released = 0;
  MenuPopup::ShowGetSyougou();
  ui.Step(2);
  GetSyougou* notice = manager->node().GetComponentInChildren<GetSyougou>();
  ASSERT_TRUE(notice);
  // The opener was called without a callback, so Show is called again to attach one that counts.
  notice->Show([&released] { ++released; });
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/GetSyougou/btnClose"));
  ui.Step(2);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/GetSyougou"));
  EXPECT_FALSE(Shown());

  MenuPopup::ShowGetSyougou();
  ui.Step(2);
  // The first notice is closed, so its pointer is fetched anew.
  notice = manager->node().GetComponentInChildren<GetSyougou>();
  ASSERT_TRUE(notice);
  notice->Show([&released] { ++released; });
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/GetSyougou/btnChange"));
  ui.Step(3);
  // The change button releases the queue just as closing does, and opens the selection as well.
  EXPECT_EQ(released, 2);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/GetSyougou"));
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(ui.IsActive(Cell(0, "goSelected")));
  EXPECT_TRUE(ui.IsActive(Cell(0, "btnSelect/goNew")));
}

}  // namespace
