/*
 * Drives the paged introduction popups, Prologue and Tutorial, through simulated frames and direct
 * button calls. Open adds a popup to the manager, shows it with a callback that counts closings,
 * and steps once; the tests then compare the page, the usable buttons and the sounds. The cases
 * cover the timed advance, manual paging, a missing picture, a single page and the link to the
 * rules. Checks by path need root to name the popup that is open.
 */
#include "home/introduction/IntroductionBase.h"

#include <gtest/gtest.h>

#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "home/introduction/Prologue.h"
#include "home/introduction/Tutorial.h"
#include "ui/PopupFixture.h"

namespace {

class IntroductionTest : public PopupFixture {
 protected:
  template <class T>
  T& Open(const engine::Template<T>& tmpl, int pages = -1) {
    T* popup = manager->AddChild(nullptr, tmpl);
    // Set before Show, so the popup is shown with this page count. A negative value keeps the
    // template's own.
    if (pages >= 0) popup->page_max = pages;
    popup->Show(true, [this] { ++clicks; });
    ui.Step();
    return *popup;
  }
  bool Usable(const std::string& name) {
    return ui.IsInteractable("Canvas/MenuPopup/" + root + "/" + name);
  }

  std::string root = "Prologue";
  int clicks = 0;
};

TEST_F(IntroductionTest, FourPagesAdvanceEveryFiveSecondsToTheLastAndStop) {
  Prologue& p = Open(PrologueTemplate());
  EXPECT_EQ(p.introductionItems.size(), 4u);
  EXPECT_FALSE(Usable("btn_start"));
  EXPECT_FALSE(Usable("btn_left"));
  // Sixty steps make one second. Page 0 still stands after 4 seconds and page 1 after 6; at 18
  // seconds three advances have reached page 3, where it stops.
  ui.Step(60 * 4);
  EXPECT_EQ(p.page, 0);
  ui.Step(60 * 2);
  EXPECT_EQ(p.page, 1);
  EXPECT_TRUE(Usable("btn_left"));
  EXPECT_FALSE(Usable("btn_start"));
  ui.Step(60 * 12);
  EXPECT_EQ(p.page, 3);
  EXPECT_TRUE(Usable("btn_start"));
  EXPECT_FALSE(Usable("btn_right"));
  ui.Step(60 * 12);
  EXPECT_EQ(p.page, 3);
  // Every page has its picture; the dots follow the page.
  EXPECT_TRUE(
      ui.IsActive("Canvas/MenuPopup/Prologue/view/goParent/item3/IntroductionItemBase/img"));
  ASSERT_EQ(p.dots.size(), 4u);
  EXPECT_EQ(p.dots[3]->color(), p.color_dot_on);
  EXPECT_EQ(p.dots[0]->color(), p.color_dot_off);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Prologue/btn_start"));
  ui.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/Prologue"), nullptr);
}

TEST_F(IntroductionTest, ATapEndsTheAutomaticAdvanceAndBoundsHold) {
  Prologue& p = Open(PrologueTemplate());
  p.OnLeft();  // page 0: nothing
  EXPECT_EQ(p.page, 0);
  EXPECT_EQ(TakeSound(), "");
  p.OnRight();
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_FALSE(p.isAuto);
  // Twenty seconds would cover every automatic advance, so staying on page 1 proves that the tap
  // ended it.
  ui.Step(60 * 20);
  EXPECT_EQ(p.page, 1);
  EXPECT_FALSE(Usable("btn_start"));
  p.OnRight();
  p.OnRight();
  ui.Step(60);
  EXPECT_EQ(p.page, 3);
  EXPECT_TRUE(Usable("btn_start"));
  p.OnRight();  // the last page: nothing
  EXPECT_EQ(p.page, 3);
}

TEST_F(IntroductionTest, AMissingPictureLeavesItsPageEmpty) {
  Prologue* popup = manager->AddChild(nullptr, PrologueTemplate());
  // Changed before Show so that no page finds its picture. The four pages must still be built,
  // each with its image hidden.
  popup->fileName = "missing_";
  popup->Show(true, nullptr);
  ui.Step();
  EXPECT_EQ(popup->introductionItems.size(), 4u);
  EXPECT_FALSE(
      ui.IsActive("Canvas/MenuPopup/Prologue/view/goParent/item0/IntroductionItemBase/img"));
}

// A single page never snaps; it can still be closed.
TEST_F(IntroductionTest, OnePageIsUsableAtOnce) {
  Open(PrologueTemplate(), 1);
  EXPECT_TRUE(Usable("btn_start"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Prologue/btn_start"));
  ui.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(IntroductionTest, TheTutorialOpensTheRulesPageOnlyWhenThereIsOne) {
  root = "Tutorial";
  // The address table is this test's own: tests run before it in the same
  // process may have left the server's table in the shared master data.
  MasterData* master = MasterData::Instance();
  const std::shared_ptr<MstUrlList> before = master->mstUrlList;
  master->mstUrlList = std::make_shared<MstUrlList>();
  Tutorial& t = Open(TutorialTemplate());
  EXPECT_EQ(t.introductionItems.size(), 5u);
  // With an empty table the tap must open nothing.
  t.OnWeb();
  EXPECT_TRUE(urls->opened().empty());
  auto rule = std::make_shared<MstUrl>();
  rule->urlType = MstUrl::RULE;
  rule->url = "https://example.test/rule.html";
  master->mstUrlList->push_back(rule);
  t.OnWeb();
  // Put back before the ASSERT, which may leave the test early and would otherwise leave this
  // table in the shared master data.
  master->mstUrlList = before;
  ASSERT_EQ(urls->opened().size(), 1u);
  EXPECT_EQ(urls->opened()[0], "https://example.test/rule.html");
}

}  // namespace
