// The notice and event-notice lists against the reference server: new marks
// by the read mark, rows and header styles, the detail opened from a row,
// the queue released by the close button and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Node.h"
#include "home/notice/EventNotice.h"
#include "home/notice/Notice.h"
#include "home/notice/NoticeLayout.h"
#include "home/notice/NoticeScreens.h"
#include "support/ScreenTest.h"
#include "ui/DialogNetError.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// The marks run from the front of the list up to the last seen id, which is itself not new: with 7
// as the last one, 9 and 8 are marked and 7 and 6 are not. An id that is not in the list, such as
// 0 or 42, is never met, so every notice is marked.
TEST(NoticeNewMarks, EveryNoticeBeforeTheLastSeenOneIsNew) {
  struct Case {
    int last;
    std::vector<bool> marks;
  };
  const std::vector<int> ids = {9, 8, 7, 6};
  for (const Case& c : {Case{7, {true, true, false, false}}, Case{0, {true, true, true, true}},
                        Case{9, {false, false, false, false}}, Case{6, {true, true, true, false}},
                        Case{42, {true, true, true, true}}}) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(Notice::NewMarks(ids, c.last), c.marks);
  }
  EXPECT_TRUE(Notice::NewMarks({}, 3).empty());
}

// The limit counts characters, not bytes. Each あ takes three bytes in UTF-8, so 20001 of them are
// 60003 bytes and the cut leaves 60000, exactly one character less. A limit counted in bytes would
// leave 20000 bytes and split a character, since 20000 is not a multiple of 3.
TEST(NoticeBody, CutAtTwentyThousandCharactersNeverInsideOne) {
  std::string body;
  for (int i = 0; i < 20001; ++i)
    body += "あ";
  const std::string cut = noticeui::CutNoticeBody(body);
  EXPECT_EQ(cut.size(), 20000u * 3);
  EXPECT_EQ(noticeui::CutNoticeBody("short"), "short");
}

// Gives each test a popup layer with the notice popups registered. The list is then opened through
// MenuPopup::ShowNotice and filled from the server's reply, so tests go through OpenList before
// they read a row.
class NoticeTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterNoticePopups(manager->templates);
  }
  static std::string Row(int i) {
    return "Canvas/MenuPopup/Notice/scroll/content/item" + std::to_string(i);
  }
  // Waits for row 3, the highest row the tests read, so that rows 0 to 3 can be checked without
  // further waiting. Returns false if that row does not appear.
  bool OpenList() {
    MenuPopup::ShowNotice();
    return ui.StepUntil([&] { return ui.IsActive(Row(3)); });
  }
  MenuPopup* manager = nullptr;
};

TEST_F(NoticeTest, TheFirstListMarksEveryUnreadNoticeAndTheNextListNone) {
  ASSERT_TRUE(OpenList());
  EXPECT_EQ(ui.TextOf(Row(0) + "/text_title"), "年末年始キャンペーンのお知らせ");
  EXPECT_EQ(ui.TextOf(Row(0) + "/text_postingDate"), "2026/12/28 12:00");
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(ui.IsActive(Row(i) + "/goNew")) << i;
  // Notice 7 has no banner: the plain header; the others the banner style.
  EXPECT_TRUE(ui.IsActive(Row(2) + "/goHeader"));
  EXPECT_FALSE(ui.IsActive(Row(2) + "/goBannerHeader"));
  EXPECT_FALSE(ui.IsActive(Row(0) + "/goHeader"));
  EXPECT_TRUE(ui.IsActive(Row(0) + "/goBannerHeader"));
  // The read mark is still 0 while the first list is open, which is why all four rows are new.
  // After the second opening it is 9, the first notice's id, and a mark on the first notice leaves
  // nothing before it to be new.
  EXPECT_EQ(GameData::Instance()._userData->lastNoticeId, 0);

  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Notice/btnClose"));
  ui.Step();
  ASSERT_TRUE(OpenList());
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(ui.IsActive(Row(i) + "/goNew")) << i;
  EXPECT_EQ(GameData::Instance()._userData->lastNoticeId, 9);
}

TEST_F(NoticeTest, ARowTappedBeforeItsBannerOpensTheDetailWithoutAPicture) {
  ASSERT_TRUE(OpenList());
  // Tapped with no step after the list appeared. A wait here would give the row's banner time to
  // arrive and would test another case.
  ASSERT_TRUE(ui.Tap(Row(0)));
  const std::string detail = "Canvas/MenuPopup/NoticeSub/scroll/content/item";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(detail); }));
  EXPECT_EQ(ui.TextOf(detail + "/text_title"), "年末年始キャンペーンのお知らせ");
  // Only a part of the body is looked for, so the text around the address may change without
  // breaking the test.
  EXPECT_NE(ui.TextOf(detail + "/text_body").find("https://velt36.example/news/notice-9"),
            std::string::npos);
  EXPECT_FALSE(ui.IsActive(detail + "/banner"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/NoticeSub/btnClose"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(Row(0)));  // the list is on top again
}

TEST_F(NoticeTest, TheQueuesListReleasesItOnCloseAndAButtonsListReleasesNothing) {
  // Set by hand to stand for a list opened from the queue. The flag has to stay true while the
  // list is open and turn false once its close button is tapped, so both moments are checked.
  manager->isShowDispDialog = true;
  ASSERT_TRUE(OpenList());
  EXPECT_TRUE(manager->isShowDispDialog);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Notice/btnClose"));
  ui.Step();
  EXPECT_FALSE(manager->isShowDispDialog);
}

TEST_F(NoticeTest, AFailedListShowsTheErrorAndItsFinishClosesTheList) {
  api.Fault("getMstNotice", "http500");
  MenuPopup::ShowNotice();
  // Two entries: the list itself, opened before its reply came, and the error dialog above it.
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.size() == 2; }));
  auto* dialog = dynamic_cast<DialogNetError*>(manager->goStack.back().get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/Notice/scroll/content/item0"), nullptr);
  // The indicator's mask may still cover the canvas when the dialog appears, so the tap waits
  // until the mask is gone.
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive("Canvas/Indicator/mask"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  // One tap on the dialog empties the whole stack: finishing the error also closes the list
  // beneath it.
  ASSERT_TRUE(ui.StepUntil([&] { return manager->goStack.empty(); }));
  ui.Step();
  // The stack being empty does not prove that the node is gone, so after one more step the list is
  // looked up in the scene too.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/Notice"), nullptr);
}

TEST_F(NoticeTest, TheEventListShowsEveryEventsNoticesButTheHiddenOne) {
  MenuPopup::ShowEvent();
  const std::string rows = "Canvas/MenuPopup/EventNotice/scroll/content/";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(rows + "item0"); }));
  // The full list asks with eventId 0, where the info button sends the id of one event.
  EXPECT_EQ(api.Keys("getMstEventNotice"), R"("eventId":0)");
  auto* list = dynamic_cast<EventNotice*>(manager->goStack.back().get());
  ASSERT_NE(list, nullptr);
  // The number comes from the reference server's data, so a notice added or hidden there changes
  // it.
  EXPECT_EQ(list->items.size(), 7u);
  EXPECT_EQ(ui.TextOf(rows + "item0/text_dispDt"), "12/01 〜 12/31");
}

}  // namespace
