/*
 * Drives the member selection from its opening to its answer: which tiles are offered, how a tap
 * becomes the chosen member, how pending loads hold back the next choice, and when OK reports an
 * id. The member table has to be in MasterData before the popup opens, as the tiles are built from
 * it. The popup's callback adds each reported id to a list, so a test can tell no answer from one
 * or from a doubled one. Tiles are looked up by member id in the built nodes, which keeps the
 * tests free of layout positions.
 */
#include "social/oshimen/OshimenSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "social/oshimen/OshimenItemGroup.h"
#include "ui/PopupFixture.h"

namespace {

// The names are derived from the id, so every row is distinct; a member counts as active unless
// the caller says otherwise.
std::shared_ptr<MstIdolMember> Member(int id, int team, bool graduate = false) {
  auto m = std::make_shared<MstIdolMember>();
  m->memberId = id;
  m->teamType = team;
  m->isGraduate = graduate;
  m->memberName = "member" + std::to_string(id);
  m->romajiName = "Member " + std::to_string(id);
  return m;
}

// The selection over a small member table: team 1 {1, 2, 3 graduated},
// team 2 {4 graduated}, team 3 {5, 6}, trainees {7}.
class OshimenSelectTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto list = std::make_shared<MstIdolMemberList>();
    for (auto m : {Member(1, 1), Member(2, 1), Member(3, 1, true), Member(4, 2, true), Member(5, 3),
                   Member(6, 3), Member(7, 99)})
      list->push_back(m);
    MasterData::Instance()->mstIdolMemberList = list;
  }
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    PopupFixture::TearDown();
  }

  // The frame after Show comes before any tile lookup, so that the groups and tiles are in place.
  OshimenSelect& Open() {
    OshimenSelect* popup = manager->AddChild(nullptr, OshimenSelectTemplate());
    popup->Show([this](int id) { chosen.push_back(id); });
    ui.Step();
    return *popup;
  }
  // The tile of member `id`, or "".
  std::string Tile(OshimenSelect& popup, int id) {
    // The search covers four groups of eight slots, more than the seven members can fill; slots
    // that don't exist are skipped.
    for (std::size_t g = 0; g < 4; ++g) {
      for (std::size_t i = 0; i < 8; ++i) {
        std::string path = kRoot + "content/item" + std::to_string(g) +
                           "/OshimenItemGroup/itemParent/item" + std::to_string(i);
        engine::Node* n = ui.Find(path);
        if (!n) continue;
        // The numbered node is only a holder; the tile's component sits on its first child.
        auto* item = n->GetChild(0)->GetComponent<OshimenItem>();
        if (item && item->mstIdolMember() && item->mstIdolMember()->memberId == id)
          return path + "/OshimenItem/btnTile";
      }
    }
    (void)popup;
    return "";
  }
  bool Chosen(OshimenSelect& popup, int id) {
    return popup.mstIdolMember && popup.mstIdolMember->memberId == id;
  }

  const std::string kRoot = "Canvas/MenuPopup/OshimenSelect/";
  std::vector<int> chosen;
};

TEST_F(OshimenSelectTest, OffersEveryTeamWithSelectableMembersButNoGraduateOrExcluded) {
  // Member 2 is excluded by id, 3 and 4 have graduated, so 1, 5, 6 and 7 remain.
  GameData::Instance().notDispOshiMemberIdList =
      std::make_shared<std::vector<int>>(std::vector<int>{2});
  OshimenSelect& popup = Open();
  std::vector<int> offered;
  for (const auto& ref : popup.oshimenItems)
    if (ref) offered.push_back(ref->mstIdolMember()->memberId);
  EXPECT_EQ(offered, (std::vector<int>{1, 5, 6, 7}));
  // Team 2 has only a graduate: no group. Groups: 1, 3, 99.
  std::vector<int> teams;
  for (int g = 0; g < 4; ++g)
    if (engine::Node* n = ui.Find(kRoot + "content/item" + std::to_string(g)))
      teams.push_back(n->GetChild(0)->GetComponent<OshimenItemGroup>()->team);
  EXPECT_EQ(teams, (std::vector<int>{1, 3, 99}));
  // The team number is not its position: 99 maps to index 3, the last of the four.
  EXPECT_EQ(OshimenItemGroup::TeamIndex(99), 3);
  EXPECT_FALSE(ui.IsInteractable(kRoot + "btnSelect"));
  EXPECT_TRUE(ui.IsActive(kRoot + "msg"));
}

TEST_F(OshimenSelectTest, ChoosingMarksTheTileAndTheSameTileAgainIsSilent) {
  // With downloads off no photo or voice is awaited, so the second choice below isn't held back.
  GameData::Instance().enableDownloadBundle = false;
  OshimenSelect& popup = Open();
  ASSERT_TRUE(ui.Tap(Tile(popup, 1)));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_TRUE(Chosen(popup, 1));
  EXPECT_FALSE(ui.IsActive(kRoot + "msg"));
  EXPECT_TRUE(ui.IsInteractable(kRoot + "btnSelect"));
  // The handler is called directly with the member already chosen. The first sound has been taken
  // above, so an empty result means that no new one was played.
  popup.OnSelectMember(popup.mstIdolMember);
  EXPECT_EQ(TakeSound(), "");
  // Download off: the next choice goes at once.
  ASSERT_TRUE(ui.Tap(Tile(popup, 5)));
  EXPECT_TRUE(Chosen(popup, 5));
  // The old tile has to lose its mark when the new one gets it, so exactly one is left.
  int selected = 0;
  for (const auto& ref : popup.oshimenItems)
    selected += ref && ref->isSelected ? 1 : 0;
  EXPECT_EQ(selected, 1);
}

// With package download on, a photo or voice that never arrives holds the
// next choice back only until 5 s after the choice.
TEST_F(OshimenSelectTest, LoadsThatNeverArriveBlockOnlyFiveSeconds) {
  GameData::Instance().enableDownloadBundle = true;
  OshimenSelect& popup = Open();
  ASSERT_TRUE(ui.Tap(Tile(popup, 1)));
  ASSERT_TRUE(Chosen(popup, 1));
  // One second after the choice the loads are still pending, and the tap on member 5 is ignored,
  // not queued for later.
  ui.Step(60);
  ASSERT_TRUE(ui.Tap(Tile(popup, 5)));
  EXPECT_TRUE(Chosen(popup, 1)) << "dropped while loading";
  // With the 60 frames above this makes 360, or 6 s since the choice, which is past the 5 s limit.
  ui.Step(60 * 5);
  EXPECT_FALSE(popup.loading.IsLoading());
  ASSERT_TRUE(ui.Tap(Tile(popup, 5)));
  EXPECT_TRUE(Chosen(popup, 5));
}

TEST_F(OshimenSelectTest, OkAnswersOnceAndOnlyWithAMember) {
  OshimenSelect& popup = Open();
  // Without a member OK must neither answer nor close, and isFinished must stay false, or the real
  // OK below would be ignored.
  popup.OnOK();  // nothing chosen yet
  ui.Step();
  EXPECT_TRUE(chosen.empty());
  EXPECT_NE(ui.Find("Canvas/MenuPopup/OshimenSelect"), nullptr);
  EXPECT_FALSE(popup.isFinished);
  ASSERT_TRUE(ui.Tap(Tile(popup, 6)));
  popup.OnOK();
  // The second OK comes in the same frame, while the popup still exists, and must not report 6
  // again.
  popup.OnOK();
  EXPECT_EQ(chosen, std::vector<int>{6});
}

TEST_F(OshimenSelectTest, ThePhotoTapNeedsAChosenMember) {
  OshimenSelect& popup = Open();
  // No member is chosen and, after the tap below, no voice has to be there yet. The test passes if
  // both calls return.
  popup.OnTapMember();  // nothing to play, nothing breaks
  ASSERT_TRUE(ui.Tap(Tile(popup, 1)));
  popup.OnTapMember();
  SUCCEED();
}

}  // namespace
