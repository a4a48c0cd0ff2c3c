// The profile as a player meets it: the texts from the player's data, what
// the other screens change showing on the next frame, the member panel and
// the buttons' popups.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "collection/card/CardInformation.h"
#include "data/model/Intimacy.h"
#include "engine/canvas/Text.h"
#include "social/ProfileFixture.h"
#include "social/profile/Profile.h"
#include "ui/PopupKinds.h"
#include "ui/header/Common_MemberInfo.h"
#include "ui/syougou/SyougouUI.h"

namespace {

// Ends in a slash so a child path can be appended as it stands.
const std::string kPopup = "Canvas/MenuPopup/Profile/";

// A popup that only counts how often it was opened.
class Counted : public AbstractPopup {};

// SetUp completes the player's data and registers the templates before anything opens. A test then
// changes user() and either opens the profile or steps frames under an open one, reading the
// result from the scene by path or from the Profile component.
class ProfileTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // A skip raised in the base SetUp leaves only that function, so this one has to stop by itself
    // before it builds on a setup that did not take place.
    if (IsSkipped()) return;
    Member(1, "ひより");
    // The third argument makes member 13 the graduated one. Member 1 is the ordinary favourite
    // that the other tests start with.
    Member(13, "そつぎょう", true);
    CardMaster(10141, 1, 41);
    user().memberId = 1;
    user().playerName = "なまえ";
    user().playerRank = 12;
    user().coin = 3456;
    user().syogoId = 0;
    user().oshiCard = std::make_shared<userIdolCard>();
    user().oshiCard->cardId = 10141;
    user().oshiCard->cardSerialNo = 1;
    user().intimacy = std::make_shared<Intimacy>();
    user().intimacy->level = 2;
    // The callback runs SetData on the new popup, so opening through the menu fills it without a
    // further call from the test.
    manager->templates.Register<popup::Profile>(ProfileTemplate(), [](Profile& p) { p.SetData(); });
    for (const char* kind : {"IconSelect", "SyougouSelect", "Intimacy"})
      opened[kind] = 0;
    manager->templates.Register<popup::IconSelect>(Counter("IconSelect"), [](Counted&) {});
    manager->templates.Register<popup::SyougouSelect>(Counter("SyougouSelect"), [](Counted&) {});
    manager->templates.Register<popup::IntimacyIncentive>(
        Counter("Intimacy"), [](Counted&, std::shared_ptr<Intimacy>, int) {});
  }
  // The count rises inside the build function, so it tells how often a popup was built. The lambda
  // keeps its own copy of kind but points back to the fixture, so the template must not be used
  // after the fixture is gone.
  engine::Template<Counted> Counter(std::string kind) {
    return {kind, [this, kind](engine::Node& root) -> Counted& {
              ++opened[kind];
              return root.AddComponent<Counted>();
            }};
  }
  // Takes the same static entry as the game's menu, then looks the component up under the popup
  // manager. The lookup goes by type, so a test that opens the profile repeatedly has to close the
  // earlier one first.
  Profile& Open() {
    MenuPopup::ShowProfile();
    ui.Step(2);
    Profile* p = manager->node().GetComponentInChildren<Profile>();
    EXPECT_TRUE(p);
    return *p;
  }
  std::map<std::string, int> opened;
};

TEST_F(ProfileTest, TheFavouriteMembersPlaceShowsADashWithoutOne) {
  struct Case {
    int place;
    const char* text;
  };
  // Zero and negative places both give the dash, while 12 gives the number with its suffix. The
  // place is set before each opening.
  for (const Case& c : {Case{0, "ー"}, Case{-1, "ー"}, Case{12, "12位"}}) {
    user().eventPushMemRanking = c.place;
    Profile& p = Open();
    EXPECT_EQ(ui.TextOf(kPopup + "txtRankingOshimenRow/txtRankingOshimen"), c.text) << c.place;
    // The player's rank is also 12, so in the last case the two rows differ only by the suffix,
    // which shows that neither takes the other's text.
    EXPECT_EQ(ui.TextOf(kPopup + "txtRankRow/txtRank"), "12");
    EXPECT_EQ(ui.TextOf(kPopup + "txtCoinRow/txtCoin"), "3456");
    EXPECT_EQ(ui.TextOf(kPopup + "txtPlayerName"), "なまえ");
    EXPECT_FALSE(p.txtPlayerName->supportRichText);
    EXPECT_TRUE(ui.IsActive(kPopup + "cardNode/Common_Card"));
    // The closed profile gets two frames to leave, so that the next Open finds the new one.
    p.OnClose();
    ui.Step(2);
  }
}

TEST_F(ProfileTest, TitleAndNameChangedElsewhereShowFromTheNextFrame) {
  Profile& p = Open();
  // SetUp left syogoId at 0, which means no title, so the node starts hidden.
  EXPECT_FALSE(ui.IsActive(kPopup + "goNodeSyougou"));
  user().syogoId = 3;
  user().syogoCnt = 2;
  ui.Step(1);
  EXPECT_TRUE(ui.IsActive(kPopup + "goNodeSyougou"));
  ASSERT_TRUE(p.syougou());
  EXPECT_EQ(p.syougou()->achieveCnt, 2);
  // Kept to prove below that a new title reuses this component instead of building another.
  SyougouUI* badge = p.syougou();
  // The count alone does not redraw; the same badge is bound again.
  user().syogoCnt = 4;
  ui.Step(1);
  EXPECT_EQ(p.syougou()->achieveCnt, 2);
  // Going from 3 to 5 is what triggers the redraw, and the count of 4 set a frame earlier arrives
  // with it.
  user().syogoId = 5;
  ui.Step(1);
  EXPECT_EQ(p.syougou(), badge);
  EXPECT_EQ(p.syougou()->achieveCnt, 4);
  user().syogoId = 0;
  ui.Step(1);
  EXPECT_FALSE(ui.IsActive(kPopup + "goNodeSyougou"));

  // The tags must come out as typed characters, because the name is the player's own text.
  user().playerName = "<b>あたらしい</b>";
  ui.Step(1);
  EXPECT_EQ(ui.TextOf(kPopup + "txtPlayerName"), "<b>あたらしい</b>");
  user().iconId = 903;
  ui.Step(1);
  EXPECT_EQ(p.iconId, 903);
}

TEST_F(ProfileTest, WhileCoveredTheProfileWaitsForItsTurn) {
  Profile& p = Open();
  ASSERT_TRUE(ui.Tap(kPopup + "btnChangeIcon"));
  ui.Step(1);
  EXPECT_EQ(opened["IconSelect"], 1);
  user().playerName = "かわった";
  ui.Step(1);
  EXPECT_EQ(p.playerName, "なまえ");  // covered: not yet
  manager->Close(manager->node().GetComponentInChildren<Counted>());
  ui.Step(2);
  EXPECT_EQ(ui.TextOf(kPopup + "txtPlayerName"), "かわった");
  ASSERT_TRUE(ui.Tap(kPopup + "btnChangeSyogo"));
  ui.Step(1);
  EXPECT_EQ(opened["SyougouSelect"], 1);
}

TEST_F(ProfileTest, TheMemberPanelOpensTheRewardsAndAGraduatedMemberStaysSilent) {
  struct Case {
    int memberId;
    bool rewards;
  };
  // Member 1 opens the rewards once. Member 13 is graduated, so the same call must leave the count
  // at 0.
  for (const Case& c : {Case{1, true}, Case{13, false}}) {
    user().memberId = c.memberId;
    // The counter lives as long as the test, and the first case leaves it at 1.
    opened["Intimacy"] = 0;
    Profile& p = Open();
    EXPECT_EQ(p.isGraduate, !c.rewards);
    ASSERT_TRUE(p.memberInfo());
    p.memberInfo()->OnIncentive();
    ui.Step(1);
    EXPECT_EQ(opened["Intimacy"], c.rewards ? 1 : 0) << c.memberId;
    p.OnTapMember();  // no clip yet: nothing to play, nothing breaks
    // In the first case the rewards popup still lies over the profile, so closing the profile
    // alone would not clear the stack.
    manager->CloseAll();
    ui.Step(2);
  }
}

TEST_F(ProfileTest, TheFavouriteCardOpensItsDetailWithoutDeckControls) {
  Open();
  ASSERT_TRUE(ui.Tap(kPopup + "cardNode/Common_Card"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardInformation"); }, 60));
  CardInformation* info = manager->node().GetComponentInChildren<CardInformation>();
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->userIdolCard);
  // Serial 1 was given to the favourite card in SetUp, so the detail shows the player's own copy.
  EXPECT_EQ(info->userIdolCard->cardSerialNo, 1);
}

TEST_F(ProfileTest, AFavouriteWithoutMasterRecordLeavesThePanelEmpty) {
  // SetUp adds only members 1 and 13, so 77 has no record to look up.
  user().memberId = 77;
  Profile& p = Open();
  ASSERT_TRUE(p.memberInfo());
  EXPECT_FALSE(p.memberInfo()->idol);
  EXPECT_EQ(ui.TextOf(kPopup + "goMemberInfo/Common_MemberInfo/txtName"), "");
  EXPECT_FALSE(p.voice);
}

TEST_F(ProfileTest, TheNameChangeOpensOnlyWhenTheServerAllowsIt) {
  // Its counter needs no starting value, since reading a missing key of the map creates it as 0.
  manager->templates.Register<popup::AccountChangeName>(Counter("AccountChangeName"));
  Open();
  // The prepared reply answers the first request only; the second tap below gets the server's
  // ordinary permission.
  api.Reply(
      "checkChangeName",
      R"({"resultType":1,"resultCode":1,"nextSceneType":1,"dialogMsg":"まだ変更できません。"})");
  ASSERT_TRUE(ui.Tap(kPopup + "btnChangeName"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogNetError/msg"), "まだ変更できません。");
  EXPECT_EQ(opened["AccountChangeName"], 0);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(3);
  ASSERT_TRUE(ui.Tap(kPopup + "btnChangeName"));
  ASSERT_TRUE(ui.StepUntil([&] { return opened["AccountChangeName"] == 1; }));
  // Both taps asked the server, so neither a refusal nor a permission is remembered on the client.
  EXPECT_EQ(api.Count("checkChangeName"), 2);
}

}  // namespace
