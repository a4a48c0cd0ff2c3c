// The events' info buttons: the event's notices asked for, the first one
// shown in the event-detail popup.
#include <gtest/gtest.h>

#include <string>

#include "api/Client.h"
#include "engine/scene/Node.h"
#include "home/notice/EventNoticeInfo.h"
#include "home/notice/NoticeScreens.h"
#include "support/ScreenTest.h"
#include "ui/DialogNetError.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Checks that an event's info button asks for the event's notices and shows the first in the
// detail popup, with or without its date. Each test sets the server's answer, calls
// EventNoticeInfo::Open and steps until the popup, the dialog or the end of the request is
// reached. The popups go through the manager built in SetUp, whose stack shows whether anything
// opened.
class EventNoticeInfoTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    RegisterNoticePopups(manager->templates);
  }
  static constexpr const char* kDetail = "Canvas/MenuPopup/EventNotice/scroll/content/itemSub";
  MenuPopup* manager = nullptr;
};

// The two notices differ in title, body and date, so showing the wrong one would fail the text
// checks.
constexpr const char* kTwoNotices = R"({"mstEventNoticeList":[
  {"noticeId":41,"title":"ハイ＆ロー開催","body":"<color=#FF0000>カードを当てよう</color>","imageUrl":"","dispDt":"12/1〜12/31"},
  {"noticeId":42,"title":"二つ目","body":"x","imageUrl":"","dispDt":"-"}]})";

TEST_F(EventNoticeInfoTest, TheFirstNoticeOfTheEventOpensWithOrWithoutItsDate) {
  for (bool withDate : {true, false}) {
    SCOPED_TRACE(withDate);
    // The answer is set for each pass, as each call of Open sends its own request.
    api.Reply("getMstEventNotice", kTwoNotices);
    EventNoticeInfo::Open(41, withDate);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kDetail); }));
    EXPECT_EQ(api.Keys("getMstEventNotice"), R"("eventId":41)");
    EXPECT_EQ(ui.TextOf(std::string(kDetail) + "/text_title"), "ハイ＆ロー開催");
    EXPECT_EQ(ui.TextOf(std::string(kDetail) + "/text_body"),
              "<color=#FF0000>カードを当てよう</color>");
    EXPECT_EQ(ui.TextOf(std::string(kDetail) + "/text_dispDt"), withDate ? "12/1〜12/31" : "");
    EXPECT_FALSE(ui.IsActive(std::string(kDetail) + "/banner"));  // no address, no picture
    // Closing empties the stack, so the second pass has to open a popup of its own and cannot find
    // the first one still active.
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/EventNotice/btnClose"));
    ui.Step();
    EXPECT_TRUE(manager->goStack.empty());
  }
}

// Ids of 0 and below stop before the request. An id of 7 does send one, but an empty list leaves
// the screen as it was.
TEST_F(EventNoticeInfoTest, NoNoticeIdSendsNothingAndAnEmptyListShowsNothing) {
  EventNoticeInfo::Open(0, true);
  EventNoticeInfo::Open(-3, true);
  ui.Step(30);
  EXPECT_EQ(api.Count("getMstEventNotice"), 0);

  api.Reply("getMstEventNotice", R"({"mstEventNoticeList":[]})");
  EventNoticeInfo::Open(7, true);
  // Waits for the request to end, so that the following steps test the handled answer and not the
  // waiting time.
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("getMstEventNotice") == 1 && !client().currentAPI; }));
  ui.Step(30);
  EXPECT_TRUE(manager->goStack.empty());
}

TEST_F(EventNoticeInfoTest, AFailedRequestShowsTheErrorDialog) {
  api.Fault("getMstEventNotice", "http500");
  EventNoticeInfo::Open(7, true);
  ASSERT_TRUE(ui.StepUntil([&] { return !manager->goStack.empty(); }));
  ui.Step(5);
  // After a few more steps there is still exactly one popup, so the failure brings neither a
  // second dialog nor an empty detail popup beneath it.
  ASSERT_EQ(manager->goStack.size(), 1u);
  EXPECT_NE(dynamic_cast<DialogNetError*>(manager->goStack.back().get()), nullptr);
}

}  // namespace
