// The match history: the request on opening, both pages from the reply,
// the item icons without gaps, the class pictures, and the finish callback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/Client.h"
#include "social/record/RecordHistory.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

using nlohmann::json;

const std::string kPopup = "Canvas/MenuPopup/RecordHistory/";

// Zero in spoofing, coinUp or expUp stands for no icon of that kind. Match(4, 1, 1, 2) is a row of
// class 4 that shows all three icons, with one heart by default.
json Match(int fugoType, int spoofing, int coinUp, int expUp, int hearts = 1) {
  return {{"elapsedDt", "5分前"},     {"fugoType", fugoType},     {"heartCnt", hearts},
          {"spoofingType", spoofing}, {"coinUpTicketId", coinUp}, {"cardExpUpTicketId", expUp}};
}

class RecordHistoryTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }
  // Script the reply before calling this, because Show starts the request. The wait needs both
  // conditions: an empty currentAPI alone also holds before a request starts, and the count alone
  // rises while the reply is still on its way. The extra frames let the popup build its rows.
  RecordHistory& Open(bool withCallback = true) {
    popup = manager->AddChild(nullptr, RecordHistoryTemplate());
    // Naming OnFinish gives both branches a common type; a bare lambda and nullptr have none.
    popup->Show(withCallback ? RecordHistory::OnFinish([this] { ++finished; }) : nullptr);
    EXPECT_TRUE(ui.StepUntil(
        [&] { return api.Count("getGameRecordHistory") > 0 && !client().currentAPI; }));
    ui.Step(3);
    return *popup;
  }
  // Page 0 holds the single games and page 1 the multi games. Row(1, 2, "imgRank") ends in
  // "page1/goScroll/content/item2/imgRank".
  std::string Row(int page, int i, const std::string& part) const {
    return kPopup + "page" + std::to_string(page) + "/goScroll/content/item" + std::to_string(i) +
           "/" + part;
  }
  std::string Slot(int page, int i, int slot) const {
    return Row(page, i, "imgTickets/imgTicket" + std::to_string(slot));
  }

  MenuPopup* manager = nullptr;
  // Set by Open and usable only until the popup has closed and a frame has run.
  RecordHistory* popup = nullptr;
  int finished = 0;
};

TEST_F(RecordHistoryTest, OnlinePageFirstAndEachPageFromItsList) {
  api.Reply("getGameRecordHistory",
            json{{"userSingleGameRecordHistoryList", {Match(5, 0, 0, 0, 3), Match(1, 0, 0, 0)}},
                 {"userMultiGameRecordHistoryList", json::array()}}
                .dump());
  Open();
  // Keys also returns "" when no request arrived, but Open has already waited for one, so here it
  // means the request carried no keys of its own.
  EXPECT_EQ(api.Keys("getGameRecordHistory"), "");
  EXPECT_TRUE(ui.IsActive(kPopup + "page1"));
  EXPECT_FALSE(ui.IsActive(kPopup + "page0"));
  // The multi list is present but empty, which turns the note on.
  EXPECT_TRUE(ui.IsActive(kPopup + "page1/goNothing"));
  ASSERT_TRUE(ui.Tap(kPopup + "toggles/toggle0"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kPopup + "page0"));
  EXPECT_FALSE(ui.IsActive(kPopup + "page0/goNothing"));
  EXPECT_EQ(ui.TextOf(Row(0, 0, "txtTime")), "5分前");
  EXPECT_EQ(ui.TextOf(Row(0, 0, "txtHeart")), "3");
  // Class pictures by the class value: 1 大貧民 ... 5 大富豪.
  EXPECT_EQ(ui.SpriteName(Row(0, 0, "imgRank")), "record/class_5");
  EXPECT_EQ(ui.SpriteName(Row(0, 1, "imgRank")), "record/class_1");
  // Two matches make item0 and item1, so no third row may exist.
  EXPECT_EQ(ui.Find(Row(0, 2, "txtTime")), nullptr);
}

// A list absent from the reply leaves its page's note as the template has it.
TEST_F(RecordHistoryTest, AnAbsentListLeavesItsPageAlone) {
  api.Reply("getGameRecordHistory",
            json{{"userSingleGameRecordHistoryList", json::array()}}.dump());
  Open();
  // No rows and no note either: only a list that is present, even an empty one, switches the note
  // on.
  EXPECT_FALSE(ui.IsActive(kPopup + "page1/goNothing"));
  EXPECT_EQ(ui.Find(Row(1, 0, "txtTime")), nullptr);
  ASSERT_TRUE(ui.Tap(kPopup + "toggles/toggle0"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kPopup + "page0/goNothing"));
}

TEST_F(RecordHistoryTest, ItemIconsStandInOrderWithoutGapsAndOddClassesShowNoPicture) {
  api.Reply("getGameRecordHistory",
            json{{"userMultiGameRecordHistoryList",
                  {Match(3, 0, 0, 2), Match(4, 1, 1, 2), Match(0, 2, 0, 0), Match(6, 0, 2, 0),
                   Match(2, 0, 0, 0), Match(2, 7, 0, 0)}}}
                .dump());
  Open();
  struct Case {
    int row;
    std::vector<std::string> icons;
  };
  // Slots fill from 0 in the order impersonation, coin ticket, exp ticket. Row 0 has only an exp
  // ticket, so its icon moves up to slot 0. Impersonation numbers run opposite to the picture
  // suffixes: 1 shows _02 and 2 shows _01.
  for (const Case& c : std::vector<Case>{
           {0, {"icon_gticket_2_01"}},
           {1, {"icon_narisumasi_02", "icon_cticket_1_01", "icon_gticket_2_01"}},
           {2, {"icon_narisumasi_01"}},
           {3, {"icon_cticket_2_01"}},
           {4, {}},
           {5, {}},  // an impersonation value without an icon takes no slot
       }) {
    // Unused slots are checked too, so a gap or a leftover icon fails.
    for (int slot = 0; slot < 3; ++slot) {
      const bool used = slot < static_cast<int>(c.icons.size());
      EXPECT_EQ(ui.IsActive(Slot(1, c.row, slot)), used) << c.row << " slot " << slot;
      if (used) {
        EXPECT_EQ(ui.SpriteName(Slot(1, c.row, slot)), "iconItem/" + c.icons[slot]) << c.row;
      }
    }
  }
  // Class values outside 1..5 leave the row without a class picture.
  EXPECT_FALSE(ui.IsActive(Row(1, 2, "imgRank")));
  EXPECT_FALSE(ui.IsActive(Row(1, 3, "imgRank")));
  EXPECT_TRUE(ui.IsActive(Row(1, 4, "imgRank")));
}

TEST_F(RecordHistoryTest, AFailureShowsTheDialogAndClosingStillReports) {
  api.Reply("getGameRecordHistory", R"({"resultType":1,"resultCode":1,"dialogMsg":"失敗"})");
  Open();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  // The popup stays open behind the dialog, without rows.
  EXPECT_NE(ui.Find(kPopup), nullptr);
  EXPECT_EQ(ui.Find(Row(1, 0, "txtTime")), nullptr);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(2);
  // Both calls come before the next frame, so the second meets a popup already closing and must
  // not report again.
  popup->OnClose();
  popup->OnClose();
  ui.Step(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/RecordHistory"), nullptr);
}

TEST_F(RecordHistoryTest, OpenedWithoutACallbackClosesQuietly) {
  Open(false);
  ASSERT_TRUE(ui.Tap(kPopup + "btnClose"));
  ui.Step(2);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/RecordHistory"), nullptr);
  EXPECT_EQ(finished, 0);
}

}  // namespace
