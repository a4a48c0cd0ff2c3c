#include "shop/gacha/GachaSelect.h"

#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "shop/gacha/GachaConfirm.h"
#include "shop/gacha/GachaItem.h"
#include "shop/gacha/GachaScreens.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/Rect.h"

namespace {

const std::string kRows = "Canvas/GachaSelect/scroll/content/";
const std::string kConfirm = "Canvas/MenuPopup/GachaConfirm/";

// One group of a scripted getGachaInfo reply.
std::string Group(int id, int type, int dispIndex, bool ticket, bool sec, bool single, bool ten,
                  const std::string& dispDt = "常設") {
  // Option ids are derived from the group id so that they differ between groups: group 3 gets 31
  // for its single draw and 30 for its ten. Leaving both flags off gives an empty option list.
  std::string options;
  if (single)
    options +=
        R"({"gachaId":)" + std::to_string(id * 10 + 1) + R"(,"costType":1,"cost":300,"lotCnt":1})";
  // The comma is written only when a single option stands before this one, as the JSON would not
  // parse with a leading comma.
  if (ten)
    options += std::string(single ? "," : "") + R"({"gachaId":)" + std::to_string(id * 10) +
               R"(,"costType":1,"cost":2700,"lotCnt":10})";
  return R"({"gachaGroupId":)" + std::to_string(id) + R"(,"gachaType":)" + std::to_string(type) +
         R"(,"dispIndex":)" + std::to_string(dispIndex) + R"(,"isUseGachaTicket":)" +
         (ticket ? "true" : "false") + R"(,"isSecConfirm":)" + (sec ? "true" : "false") +
         R"(,"dispDt":")" + dispDt + R"(","imageUrl":"","mstGachaList":[)" + options + "]}";
}

// The default member 1 is the one SetUp puts into the master data, so a chosen-member panel can
// find it. The remaining count defaults to 0, which turns that group's ten draw off.
std::string Info(int tickets, const std::string& groups, int remain = 0, int member = 1) {
  return R"({"cardGachaTicketCnt":)" + std::to_string(tickets) + R"(,"memberId":)" +
         std::to_string(member) + R"(,"remainCnt":)" + std::to_string(remain) +
         R"(,"masterDataInfo":{"mstGachaGroupList":[)" + groups + "]}}";
}

// The tab on the real client and server, with the popup layer and a stand-in
// "gacha" scene that counts its loads.
class GachaSelectTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterGachaScreens();
    // Loading the scene only raises the counter, so a draw that reaches its reveal can be noticed
    // without building the real scene.
    engine::SceneManager::Register("gacha", [this] { ++gachaLoads; });
    // With downloads off the tab shows a message and asks for no list, so the other tests need
    // this on.
    GameData::Instance().enableDownloadBundle = true;
    auto members = std::make_shared<MstIdolMemberList>();
    auto member = std::make_shared<MstIdolMember>();
    member->memberId = 1;
    member->memberName = "member1";
    members->push_back(member);
    MasterData::Instance()->mstIdolMemberList = members;
    tab = &engine::Instantiate(GachaSelectTemplate(), canvas);
    ui::Fill().ApplyTo(tab->node().rect());
    PopupLayer::Build(canvas);  // above the tab, as in the menu scene
  }

  void Profile(const std::string& set) {
    // The ASSERT ends only this helper when the server's answer lacks "ok". The calling test
    // carries on, with the failure already recorded.
    const std::string answer =
        api.server().Admin("POST", "profile", nlohmann::json::parse(R"({"set":)" + set + "}"));
    ASSERT_NE(answer.find("ok"), std::string::npos) << answer;
  }
  // Shows the tab and waits for its rows.
  void ShowTab() {
    const int before = api.Count("getGachaInfo");
    // Rows from an earlier visit would satisfy the wait below at once, so they are cleared first.
    // After that, a filled list can only come from the new reply. A test whose list stays empty or
    // never arrives has to call Show itself, or this wait fails.
    tab->gachaSummaries.clear();
    tab->Show(true);
    ASSERT_TRUE(ui.StepUntil(
        [&] { return api.Count("getGachaInfo") > before && !tab->gachaSummaries.empty(); }));
    ui.Step(2);
  }
  // Index 0 is the row with the piece count, found under item0/GachaItemDia. The groups therefore
  // start at 1, and Row(1) belongs to gachaSummaries[0].
  std::string Row(int i) { return kRows + "item" + std::to_string(i) + "/GachaItem/"; }

  GachaSelect* tab = nullptr;
  int gachaLoads = 0;
};

TEST_F(GachaSelectTest, TheFiftyPiecesMessageShowsOncePerCrossing) {
  const std::string dialog = "Canvas/MenuPopup/DialogOK";
  // The message needs a rise from below 50: the first 50 shows it, the second does not, and
  // falling to 49 makes it ready again. The SEC badge has no such memory and follows the current
  // count.
  struct Step {
    int pieces;
    bool message;
    bool sec;
  } steps[] = {{49, false, false},
               {50, true, true},
               {50, false, true},
               {49, false, false},
               {50, true, true}};
  for (const auto& s : steps) {
    Profile(R"({"diamondPieceCnt":)" + std::to_string(s.pieces) + "}");
    ShowTab();
    EXPECT_EQ(ui.Find(dialog) != nullptr, s.message) << s.pieces;
    if (ui.Find(dialog)) {
      EXPECT_EQ(ui.TextOf(dialog + "/text_body"),
                "ダイヤのかけらが\n50個になりました！\n\n10連ガチャでSEC確定！");
      // The dialog has to be gone before the next step. Otherwise the lookup there would find this
      // one and report a message that was not shown again.
      MenuPopup::Instance()->CloseAll();
      ASSERT_TRUE(ui.StepUntil([&] { return !ui.Find(dialog); }));
    }
    EXPECT_EQ(ui.IsActive(Row(1) + "multi/sec"), s.sec) << s.pieces;
    EXPECT_EQ(ui.TextOf(kRows + "item0/GachaItemDia/txtNum"),
              "<color=#FF8D00>" + std::to_string(s.pieces) + "</color>");
  }
}

TEST_F(GachaSelectTest, ThreeTicketsPayTheSingleDrawWithOneTheTenStillCoins) {
  // Three tickets are enough for a single draw but not for ten. The single therefore goes from 3
  // to 2 tickets, while the ten goes from 5000 to 2300 coins at a cost of 2700.
  Profile(R"({"gachaTicket":3,"coin":5000})");
  ShowTab();  // the server's own groups: group 1 takes tickets
  EXPECT_TRUE(ui.IsActive(Row(1) + "single_Ticket/btn"));
  EXPECT_FALSE(ui.IsActive(Row(1) + "single_Coin"));
  EXPECT_EQ(ui.TextOf(Row(1) + "single_Ticket/btn/txtCost"), "1");
  EXPECT_EQ(ui.TextOf(Row(1) + "single_Ticket/txtStock"), "3");
  // The pickup group takes no tickets: its single draw asks for coins.
  EXPECT_TRUE(ui.IsActive(Row(2) + "single_Coin/btn"));
  EXPECT_FALSE(ui.IsActive(Row(2) + "single_Ticket"));

  ASSERT_TRUE(ui.Tap(Row(1) + "single_Ticket/btn"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(kConfirm) != nullptr; }));
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_desc_a"), "カードガチャ券1枚で");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_desc_b"), "1回ガチャを回しますか？");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_num_before"), "3");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_num_after"), "2");
  // Both draws use the same confirmation path, so the first has to be gone before the second wait
  // can mean anything.
  ASSERT_TRUE(ui.Tap(kConfirm + "obj_confirm/btnCancel"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.Find(kConfirm); }));

  ASSERT_TRUE(ui.Tap(Row(1) + "multi/btn"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(kConfirm) != nullptr; }));
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_desc_a"), "2700コインで");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_desc_b"), "10連ガチャを回しますか？");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_num_after"), "2300");
  // Opening, cancelling and opening again must not send a draw, since only the OK does that.
  EXPECT_EQ(api.Count("gacha"), 0);
}

TEST_F(GachaSelectTest, RowsShowTheirOptionsAndTheChosenMemberPanel) {
  // The display indexes 3, 1 and 2 differ from the order sent. After sorting, group 2 is in
  // Row(1), group 3 in Row(2) and group 1 in Row(3).
  api.Reply("getGachaInfo", Info(0,
                                 Group(1, 1, 3, true, false, false, true) + "," +       // ten only
                                     Group(2, 2, 1, false, false, true, false) + "," +  // no ten
                                     Group(3, 3, 2, false, true, false, true),
                                 0));
  ShowTab();
  // Sorted by dispIndex: group 2, 3, 1.
  ASSERT_EQ(tab->gachaSummaries.size(), 3u);
  EXPECT_EQ(tab->gachaSummaries[0]->groupId, 2);
  EXPECT_EQ(tab->gachaSummaries[2]->groupId, 1);
  // No ten: "ー" and not interactable.
  EXPECT_EQ(ui.TextOf(Row(1) + "multi/btn/txtCost"), "ー");
  EXPECT_FALSE(ui.IsInteractable(Row(1) + "multi/btn"));
  // Chosen member with no draws left: 0, not interactable, no SEC badge.
  EXPECT_TRUE(ui.IsActive(Row(2) + "ichioshi"));
  EXPECT_EQ(ui.TextOf(Row(2) + "ichioshi/count"), "0");
  // This group does have a ten draw, so its button is off because of the remaining count of 0. The
  // button in Row(1) is off because the option is missing.
  EXPECT_FALSE(ui.IsInteractable(Row(2) + "multi/btn"));
  EXPECT_FALSE(ui.IsActive(Row(2) + "multi/sec"));
  EXPECT_FALSE(ui.IsActive(Row(2) + "single_Coin"));
  // Ten only: both singles hidden, their costs "ー".
  tab->Show(false);
  // Now group 3 is the only one, so it moves up to Row(1), and its three remaining draws make the
  // button usable.
  api.Reply("getGachaInfo", Info(0, Group(3, 3, 2, false, true, false, true), 3));
  ShowTab();
  EXPECT_EQ(ui.TextOf(Row(1) + "ichioshi/count"), "3");
  EXPECT_TRUE(ui.IsInteractable(Row(1) + "multi/btn"));
  EXPECT_FALSE(ui.IsActive(Row(1) + "multi/sec"));  // the pieces the scripted reply leaves: 0
  EXPECT_FALSE(ui.IsActive(Row(1) + "single_Coin"));
  EXPECT_FALSE(ui.IsActive(Row(1) + "single_Ticket"));
  // The texts of hidden buttons can still be read, which shows that the missing options were
  // written as a dash and not left with the template's cost.
  EXPECT_EQ(ui.TextOf(Row(1) + "single_Coin/btn/txtCost"), "ー");
  EXPECT_EQ(ui.TextOf(Row(1) + "single_Ticket/btn/txtCost"), "ー");
}

TEST(GachaItemPeriod, OnlyThePartFromTheRemainingTimeIsColoured) {
  const engine::Color red = engine::Color::FromRGBA8(0xE8, 0x30, 0x5A, 0xFF);
  // Colouring starts at the first "あと" and runs to the end of the text, so the second example is
  // wrapped once as a whole even though the word appears twice. A text without the word comes back
  // unchanged.
  EXPECT_EQ(GachaItem::ColourRemaining("4月30日まで あと5日", red),
            "4月30日まで <color=#E8305AFF>あと5日</color>");
  EXPECT_EQ(GachaItem::ColourRemaining("あと1時間 あと", red),
            "<color=#E8305AFF>あと1時間 あと</color>");
  EXPECT_EQ(GachaItem::ColourRemaining("常設", red), "常設");
}

TEST_F(GachaSelectTest, ThePeriodTextsTakeTheirColours) {
  // The three periods take different paths. The one starting with "本日" gets otherDispColor for the
  // whole text and no tag, although it also contains "あと". The second gets a colour tag over the
  // default colour, and the third only the default colour.
  api.Reply("getGachaInfo", Info(0, Group(1, 1, 1, false, false, true, true, "本日まで あと1時間") +
                                        "," + Group(2, 1, 2, false, false, true, true, "あと3日") +
                                        "," + Group(3, 1, 3, false, false, true, true, "常設")));
  ShowTab();
  auto* row = ui.Find(Row(1))->GetComponent<GachaItem>();
  ASSERT_NE(row, nullptr);
  auto text = [&](int i) { return ui.Find(Row(i) + "txtDistDt")->GetComponent<engine::Text>(); };
  EXPECT_EQ(text(1)->text, "本日まで あと1時間");
  EXPECT_EQ(text(1)->color(), row->otherDispColor);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with a
  // colour tag.
  EXPECT_EQ(text(2)->text.rfind("<color=#", 0), 0u);
  EXPECT_EQ(text(2)->color(), row->defaultDispColor);
  EXPECT_EQ(text(3)->text, "常設");
  EXPECT_EQ(text(3)->color(), row->defaultDispColor);
}

TEST_F(GachaSelectTest, CoinsEqualToTheCostLeaveZeroAndADoubleOkDrawsOnce) {
  // The coins match the single draw's cost of 300 exactly, so the confirmation must allow it and
  // show 300 - 300 = 0.
  Profile(R"({"coin":300,"gachaTicket":0})");
  ShowTab();
  ASSERT_TRUE(ui.Tap(Row(1) + "single_Coin/btn"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(kConfirm) != nullptr; }));
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_num_before"), "300");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_confirm/text_num_after"), "0");
  auto* confirm = ui.Find(kConfirm)->GetComponent<GachaConfirm>();
  // The handler is called twice with no frame between, as a very quick double press would do. A
  // single request in the count below shows that the second call was ignored.
  confirm->OnOK();
  confirm->OnOK();
  ASSERT_TRUE(ui.StepUntil([&] { return gachaLoads > 0; }));
  EXPECT_EQ(api.Count("gacha"), 1);
  // No member was chosen for this draw, and the request still carries memberId, as 0.
  EXPECT_EQ(api.Keys("gacha"), R"("gachaId":1,"memberId":0)");
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::GACHA);
}

TEST_F(GachaSelectTest, ShortageOpensTheErrorViewAndSendsNothing) {
  // One coin less than the cost of 300, and no tickets to pay with instead, so the shortage view
  // is the only outcome.
  Profile(R"({"coin":299,"gachaTicket":0})");
  ShowTab();
  ASSERT_TRUE(ui.Tap(Row(1) + "single_Coin/btn"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(kConfirm) != nullptr; }));
  EXPECT_FALSE(ui.IsActive(kConfirm + "obj_confirm"));
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_error/text_error"), "コインが足りません。");
  EXPECT_EQ(ui.TextOf(kConfirm + "obj_error/text_errorComment"),
            "ゲームをプレイしてコインを手に入れましょう。");
  ASSERT_TRUE(ui.Tap(kConfirm + "obj_error/btnClose"));
  EXPECT_TRUE(ui.StepUntil([&] { return !ui.Find(kConfirm); }));
  EXPECT_EQ(api.Count("gacha"), 0);
}

TEST_F(GachaSelectTest, APrizeWithNoRevealStaysOnTheTabAndLeavesTheNextTabAlone) {
  Profile(R"({"coin":5000,"gachaTicket":0})");
  // Set to a known value so that a change made by the draw's reply would show up in the last
  // check.
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  ShowTab();
  // Changes only the prize type in the server's reply, so the draw itself still succeeds but has
  // nothing to reveal.
  api.Amend("gacha", R"({"prizeType":0})");
  // Calls the sending step directly, because the confirmation plays no part in what is tested
  // here.
  tab->OnSendGacha(1, 0);
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("gacha") == 1 && GameData::Instance().gacha_prizeType == 0; }));
  // Leaves time for a scene change to happen. Checked straight after the reply, the zero loads
  // would prove little.
  ui.Step(30);
  EXPECT_EQ(gachaLoads, 0);
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::HOME);
}

TEST_F(GachaSelectTest, AFailedListOpensTheErrorDialogAndMakesNoRows) {
  api.Fault("getGachaInfo", "http500");
  // ShowTab cannot be used here, since it waits for rows that a failed list never brings.
  tab->Show(true);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/DialogNetError") != nullptr; }));
  EXPECT_EQ(ui.Find(kRows + "item0"), nullptr);
}

TEST_F(GachaSelectTest, DownloadsOffShowTheMessageAndAskNothing) {
  GameData::Instance().enableDownloadBundle = false;
  // Show is called directly because ShowTab would wait for a request that must not be made. The
  // ten frames give a wrong one time to be counted.
  tab->Show(true);
  ui.Step(10);
  EXPECT_TRUE(ui.IsActive("Canvas/GachaSelect/goMessage"));
  EXPECT_EQ(ui.TextOf("Canvas/GachaSelect/goMessage"),
            "ダウンロードがオフのため\nガチャを表示できません。");
  EXPECT_EQ(api.Count("getGachaInfo"), 0);
}

}  // namespace
