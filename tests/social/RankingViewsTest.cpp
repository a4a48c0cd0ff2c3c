// The ranking views and rows on made-up replies: places, points, pages,
// colours, panels and team names, and what a hidden view lets go of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "services/image/ImageLoder.h"
#include "social/ranking/RankingEvent.h"
#include "social/ranking/RankingItem.h"
#include "social/ranking/RankingList.h"
#include "social/ranking/RankingMember.h"
#include "social/ranking/RankingMemberItem.h"
#include "social/ranking/RankingOshimen.h"
#include "social/ranking/RankingOshimenItem.h"
#include "social/ranking/RankingParts.h"
#include "social/ranking/RankingTeam.h"
#include "social/ranking/RankingTeamItem.h"
#include "ui/PopupFixture.h"
#include "ui/number/ImageNumber.h"

namespace {

using Block = mallowfen::protocol::getGameRanking::gameRanking;

// Fills a row of either list, top100 or containsOwn, because both have the same field names. The
// defaults make an ordinary account that is not the player's, with member 1, who is in the master
// data, as favourite.
template <class Line>
std::shared_ptr<Line> PlayerLine(int ranking, int userType = 1, bool self = false,
                                 std::string name = "p") {
  auto l = std::make_shared<Line>();
  l->ranking = ranking;
  l->userId = 1000 + ranking;
  l->playerName = std::move(name);
  l->userType = userType;
  l->iconId = 0;  // no icon asked for
  l->memberId = 1;
  // Above 2147483647 on purpose: a point that passed through a 32-bit integer anywhere would come
  // out wrong. Place 7 gives 3000000007.
  l->point = 3'000'000'000ll + ranking;
  l->isSelf = self;
  return l;
}

// Views are built alone from their templates, with no popup or server around them, and are given
// their data directly through Show. What a test sees therefore depends only on that data and on
// the small master list set up here.
class RankingViewsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto list = std::make_shared<MstIdolMemberList>();
    // Pairs of member id and team, one for each team that has an icon. Ids outside 1 to 4, such as
    // 9 and 77 below, serve as unknown members.
    for (auto [id, team] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 99}}) {
      auto m = std::make_shared<MstIdolMember>();
      m->memberId = id;
      m->teamType = team;
      m->memberName = "member" + std::to_string(id);
      list->push_back(m);
    }
    MasterData::Instance()->mstIdolMemberList = list;
    GameData::Instance().enableDownloadBundle = false;
  }
  void TearDown() override {
    MasterData::Instance()->mstIdolMemberList.reset();
    PopupFixture::TearDown();
  }
  template <class T>
  T& Make(const engine::Template<T>& t) {
    // The instance hangs directly under the canvas, so tap paths start with Canvas/ and the view's
    // own name.
    return engine::Instantiate(t, *canvas);
  }
};

TEST_F(RankingViewsTest, PlacesAreMedalsUpToTheMedalCountAndNumbersBeyond) {
  auto medals = rankingparts::Medals();
  ASSERT_EQ(medals.size(), 3u);
  engine::Node& row = canvas->AddChild("row");
  auto& image = row.AddChild("img").AddComponent<engine::Image>();
  auto& text = row.AddChild("txt").AddComponent<engine::Text>();
  struct Case {
    int ranking, limit;
    bool medal;
  };
  // A medal needs a place from 1 up to the limit. Place 2 with limit 1 is a number although a
  // medal for it exists, and place 3 with limit 9 is still a medal. Places 0 and -1 are printed as
  // they are.
  for (Case c : {Case{0, 3, false}, Case{1, 3, true}, Case{3, 3, true}, Case{4, 3, false},
                 Case{-1, 3, false}, Case{2, 1, false}, Case{3, 9, true}}) {
    // The same image and text serve every case, so each call also has to undo what the previous
    // one switched on.
    rankingparts::SetRank(&image, &text, medals, c.ranking, c.limit);
    EXPECT_EQ(image.node().activeSelf(), c.medal) << c.ranking << "/" << c.limit;
    EXPECT_EQ(text.node().activeSelf(), !c.medal) << c.ranking;
    if (c.medal) {
      // Places count from 1 and the sprites from 0.
      EXPECT_EQ(image.sprite(), medals[c.ranking - 1]);
    } else {
      EXPECT_EQ(text.text, std::to_string(c.ranking));
    }
  }
}

TEST_F(RankingViewsTest, PointTypesChooseTheSpriteOrTheCumulativeTitle) {
  struct Case {
    int pointType;
    int sprite;  // -1 none
    bool title;
  };
  // Type 1 takes sprite 0 and type 4 takes sprite 1, so the type is not itself an index. Type 2
  // shows the title instead of a sprite, and type 3 shows neither.
  for (Case c : {Case{1, 0, false}, Case{4, 1, false}, Case{2, -1, true}, Case{3, -1, false}}) {
    RankingList& view = Make(RankingListTemplate());
    auto block = std::make_shared<Block>();
    block->pointType = c.pointType;
    block->top100List = std::make_shared<top100List>();
    block->top100List->push_back(PlayerLine<top100>(7));
    view.Show(block, "t", nullptr);
    auto* item = view.content[0]->GetChild(0)->GetComponent<RankingItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->imgPt->node().activeSelf(), c.sprite >= 0) << c.pointType;
    if (c.sprite >= 0) {
      EXPECT_EQ(item->imgPt->sprite(), view.spPts[c.sprite]);
    }
    EXPECT_EQ(item->txtPtTitle->node().activeSelf(), c.title) << c.pointType;
    if (c.title) {
      EXPECT_EQ(item->txtPtTitle->text, "累計1位回数：");
    }
    EXPECT_EQ(item->txtpoint->text, "3000000007");
    // The old view gets a frame to go before the next case puts another under the same canvas.
    view.node().Destroy();
    ui.Step();
  }
}

TEST_F(RankingViewsTest, PagesFollowTheListsAndNeitherLeavesAnEmptyFirstPage) {
  struct Case {
    bool top, own, block;
    int page;
    bool toggleOn;
  };
  // The first page wins when both lists are there, and the second opens only when it alone has
  // rows. With an empty block, or none at all, page 0 stays active but neither toggle is on.
  for (Case c : {Case{true, false, true, 0, true}, Case{false, true, true, 1, true},
                 Case{true, true, true, 0, true}, Case{false, false, true, 0, false},
                 Case{false, false, false, 0, false}}) {
    RankingList& view = Make(RankingListTemplate());
    std::shared_ptr<Block> block;
    if (c.block) {
      block = std::make_shared<Block>();
      if (c.top) {
        block->top100List = std::make_shared<top100List>();
        block->top100List->push_back(PlayerLine<top100>(1));
      }
      if (c.own) {
        block->containsOwnList = std::make_shared<containsOwnList>();
        block->containsOwnList->push_back(PlayerLine<containsOwn>(1, 1, true));
      }
    }
    view.Show(block, "t", nullptr);
    EXPECT_EQ(view.page, c.page) << c.top << c.own << c.block;
    EXPECT_TRUE(view.pageNode[c.page]->activeSelf());
    // There are two pages, so 1 - page is the other one: 1 for page 0 and 0 for page 1.
    EXPECT_FALSE(view.pageNode[1 - c.page]->activeSelf());
    EXPECT_EQ(view.toggles[c.page]->isOn(), c.toggleOn);
    EXPECT_FALSE(view.toggles[1 - c.page]->isOn());
    // Show was given no return callback, so there is nothing for the button to do and it stays
    // hidden.
    EXPECT_FALSE(view.btnReturn->node().activeSelf());
    view.node().Destroy();
    ui.Step();
  }
}

TEST_F(RankingViewsTest, TheOwnPageScrollsToThePlayersRow) {
  RankingList& view = Make(RankingListTemplate());
  auto block = std::make_shared<Block>();
  block->containsOwnList = std::make_shared<containsOwnList>();
  // Twenty rows with places 40 to 59; only the one at index 5, place 45, is the player's.
  for (int i = 0; i < 20; ++i)
    block->containsOwnList->push_back(PlayerLine<containsOwn>(40 + i, 1, i == 5));
  bool back = false;
  view.Show(block, "t", [&] { back = true; });
  EXPECT_EQ(view.myNo, 5);
  EXPECT_EQ(view.page, RankingList::PAGE_CONTAINS_OWN);
  // The position runs from 1 at the top to 0 at the bottom. Row 5 of 20 gives 1 - 5 / 20 = 0.75,
  // while dividing by 19 would give about 0.737 and miss the tolerance.
  EXPECT_NEAR(view.scroll[1]->verticalNormalizedPosition(), 0.75f, 0.01f);
  ui.Step(3);
  // Checked again after some frames, because a later layout pass must not move the list away from
  // the row.
  EXPECT_NEAR(view.scroll[1]->verticalNormalizedPosition(), 0.75f, 0.01f);
  // The marker belongs to the player's row alone, so the neighbour is checked too.
  EXPECT_TRUE(view.content[1]->GetChild(5)->GetComponent<RankingItem>()->goOwn->activeSelf());
  EXPECT_FALSE(view.content[1]->GetChild(4)->GetComponent<RankingItem>()->goOwn->activeSelf());
  ASSERT_TRUE(ui.Tap("Canvas/RankingList/btnReturn"));
  EXPECT_TRUE(back);
  EXPECT_EQ(TakeSound(), "button");
}

TEST_F(RankingViewsTest, NamesArePlainAndColouredByAccountKind) {
  RankingList& view = Make(RankingListTemplate());
  auto block = std::make_shared<Block>();
  block->top100List = std::make_shared<top100List>();
  // Account types 0 to 3 become rows 0 to 3 with places 1 to 4, so a row's index below is also its
  // account type.
  for (int type = 0; type <= 3; ++type)
    block->top100List->push_back(PlayerLine<top100>(type + 1, type, false, "<b>強い</b>"));
  block->top100List->back()->memberId = 77;  // not in the master data
  view.Show(block, "t", nullptr);
  ui.Step();
  std::vector<engine::Color> colours;
  for (int i = 0; i < 4; ++i) {
    auto* item = view.content[0]->GetChild(i)->GetComponent<RankingItem>();
    EXPECT_FALSE(item->txtUserName->supportRichText);
    // The tags stay visible as text, so a player cannot style a name with them.
    EXPECT_EQ(item->txtUserName->text, "<b>強い</b>");
    colours.push_back(item->txtUserName->color());
  }
  // The expected colours are read from the first row's own fields, as the rows come from one
  // template. Types 0 and 1 share the ordinary colour, while 2 and 3 each have their own.
  auto* any = view.content[0]->GetChild(0)->GetComponent<RankingItem>();
  EXPECT_EQ(colours[0], any->nameColorUser);
  EXPECT_EQ(colours[1], any->nameColorUser);
  EXPECT_EQ(colours[2], any->nameColoridol);
  EXPECT_EQ(colours[3], any->nameColorGeininn);
  EXPECT_EQ(view.content[0]->GetChild(0)->GetComponent<RankingItem>()->txtMemberName->text,
            "member1");
  // Member 77 cannot be looked up, so the member name is blank while the player's name in the same
  // row is still set.
  EXPECT_EQ(view.content[0]->GetChild(3)->GetComponent<RankingItem>()->txtMemberName->text, "");
}

TEST_F(RankingViewsTest, TeamIconsOnlyForTheFourTeams) {
  auto icons = rankingparts::TeamIcons();
  ASSERT_EQ(icons.size(), 4u);
  // Teams 1 to 3 take the icon at team - 1, and 99 takes the last one, at index 3.
  EXPECT_EQ(rankingparts::TeamIcon(icons, 1), icons[0]);
  EXPECT_EQ(rankingparts::TeamIcon(icons, 3), icons[2]);
  EXPECT_EQ(rankingparts::TeamIcon(icons, 99), icons[3]);
  // These lie just beside the valid numbers. 4 is the one to watch: as team - 1 it would reach
  // index 3 and wrongly show the icon that belongs to 99.
  for (int team : {0, 4, 98, -1, 100})
    EXPECT_EQ(rankingparts::TeamIcon(icons, team), nullptr) << team;
  // With no icons loaded the answer is null too, so the list's size has to be checked before
  // indexing.
  EXPECT_EQ(rankingparts::TeamIcon({}, 1), nullptr);
}

TEST_F(RankingViewsTest, PanelsBySelectionAndQualifyingPlaces) {
  struct Oshi {
    bool sns;
    int senbatsu, panel;
  };
  // A senbatsuType other than 0 is the panel number itself, whatever the flag says: 2 gives 2 and
  // 5 gives 5. Only at 0 does the flag decide, giving 3 when set and 0 otherwise.
  for (Oshi c : {Oshi{true, 0, 3}, Oshi{true, 2, 2}, Oshi{false, 0, 0}, Oshi{false, 5, 5}}) {
    IdolRnking row;
    row.isSnsMember = c.sns;
    row.senbatsuType = c.senbatsu;
    EXPECT_EQ(RankingOshimenItem::PanelOf(row), c.panel) << c.sns << c.senbatsu;
  }
  for (int within = 0; within <= 3; ++within) {
    EXPECT_EQ(RankingMemberItem::PanelOf(false, within), 0);
    // With the first argument false the panel is 0 for each value tried. With it true, 0 and 1
    // give panel 3, 2 gives panel 1, and 3 gives 0 again.
    EXPECT_EQ(RankingMemberItem::PanelOf(true, within), within <= 1 ? 3 : within == 2 ? 1 : 0);
  }
  // The number is padded with zeros to four digits.
  EXPECT_EQ(rankingparts::PanelName(3), "rankingPanel_0003");
}

TEST_F(RankingViewsTest, WithDownloadsOffEveryPanelIsTheBuiltInOne) {
  // The image loader is set up before the view, whose rows ask for pictures.
  ImageLoder::Ensure();
  RankingOshimen& view = Make(RankingOshimenTemplate());
  auto list = std::make_shared<IdolRnkingList>();
  // Each entry is member id, senbatsuType and the SNS flag; the id also serves as the place. By
  // PanelOf the four rows get panels 7, 3, 0 and 1.
  for (auto [member, senbatsu, sns] : std::vector<std::tuple<int, int, bool>>{
           {1, 7, false}, {2, 0, true}, {3, 0, false}, {9, 1, false}}) {
    auto r = std::make_shared<IdolRnking>();
    r->ranking = member;
    r->memberId = member;
    r->senbatsuType = senbatsu;
    r->isSnsMember = sns;
    // Only member 2 gets this flag, which is what shows the qualifying mark in row 1 and not in
    // row 0.
    r->isPreSenbatsuMember = member == 2;
    list->push_back(r);
  }
  std::vector<int> chosen;
  view.Show(
      list, "title", [&](int id) { chosen.push_back(id); }, nullptr);
  ui.Step(2);
  auto item = [&](int i) { return view.goParent->GetChild(i)->GetComponent<RankingOshimenItem>(); };
  ASSERT_EQ(view.goParent->childCount(), 4u);
  EXPECT_TRUE(item(0)->imgEvent->node().activeSelf());
  EXPECT_TRUE(item(1)->imgEvent->node().activeSelf());
  // Panel 0 means no panel, so the image is hidden and not filled with a default.
  EXPECT_FALSE(item(2)->imgEvent->node().activeSelf());
  // Panels 7 and 3 would be different pictures; with downloads off both fall back to the same one.
  EXPECT_EQ(item(0)->imgEvent->sprite(), item(1)->imgEvent->sprite());
  EXPECT_TRUE(item(1)->imgQualify->node().activeSelf());
  EXPECT_FALSE(item(0)->imgQualify->node().activeSelf());
  // Member 9 is unknown: made, never shown.
  EXPECT_FALSE(item(3)->node().activeSelf());
  // No point was set in these lines, so the number shows 0.
  EXPECT_EQ(item(0)->point->value(), 0);
  EXPECT_EQ(item(0)->imgTeamIcon->sprite(), view.spTeamIcon[0]);
  ASSERT_TRUE(ui.Tap("Canvas/RankingOshimen/scroll/content/item1/btnSelect"));
  // The callback receives the member's id. Row 1 holds member 2, so an index passed by mistake
  // would show up as 1.
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  // Hidden: the rows go, with them any face still on its way.
  view.Hide();
  ui.Step();
  EXPECT_EQ(view.goParent->childCount(), 0u);
}

TEST_F(RankingViewsTest, TeamRowsTakeTheirColoursMedalsAndSplitNames) {
  RankingTeam& view = Make(RankingTeamTemplate());
  auto list = std::make_shared<TeamRankingList>();
  // Each entry is place, team and name. Teams 0 and 4 have no colour of their own and are there
  // for the default.
  for (auto [rank, team, name] : std::vector<std::tuple<int, int, std::string>>{{1, 1, "Sorrel"},
                                                                                {2, 2, "A&B"},
                                                                                {3, 3, "Yarrow"},
                                                                                {4, 99, "TRAINEE"},
                                                                                {5, 0, "x"},
                                                                                {6, 4, "y"}}) {
    auto r = std::make_shared<TeamRanking>();
    r->ranking = rank;
    r->teamType = team;
    r->teamTypeName = name;
    // Also beyond the 32-bit range, so the text has to be made from a 64-bit value.
    r->point = 5'000'000'000ll;
    list->push_back(r);
  }
  // The same view is shown twice, first with type 1, where names take their team's colour, then
  // with 0, where they all take the default. The second pass also proves that nothing of the first
  // colouring is left.
  for (int teamRankingType : {1, 0}) {
    std::vector<int> tapped;
    view.Show(
        list, teamRankingType, "title", "", "msg", 3, [&](int t) { tapped.push_back(t); }, nullptr);
    ui.Step();
    auto row = [&](int i) {
      // Child 0 of the scroll node is the banner slot, so row i is child i + 1.
      return view.scrollNode->GetChild(static_cast<std::size_t>(i) + 1)
          ->GetComponent<RankingTeamItem>();
    };
    // In the order of the list above: teams 1, 2, 3 and 99, then 0 and 4, which fall back to the
    // default.
    const engine::Color expected[] = {view.colorTeamSorrel, view.colorTeamTansy,
                                      view.colorTeamYarrow, view.colorTeamD,
                                      view.colorDefault,    view.colorDefault};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(row(i)->txtTeamName->color(),
                teamRankingType == 1 ? expected[i] : view.colorDefault)
          << i;
    // The line breaks after the ampersand, which stays at the end of the first line. A name
    // without one is left as it is.
    EXPECT_EQ(row(1)->txtTeamName->text, "A&\nB");
    EXPECT_EQ(row(0)->txtTeamName->text, "Sorrel");
    EXPECT_EQ(row(0)->txtPoint->text, "5000000000Pt");
    EXPECT_TRUE(row(2)->imgRank->node().activeSelf());
    // Place 3 is the last with a medal, and place 4 shows its number as text.
    EXPECT_FALSE(row(3)->imgRank->node().activeSelf());
    EXPECT_EQ(row(3)->txtRank->text, "4");
    // Item names count the rows without the banner, so item3 is the fourth row, with team 99. The
    // callback gets that team number and not the index 3.
    ASSERT_TRUE(ui.Tap("Canvas/RankingTeam/scroll/content/item3/btnTeam"));
    EXPECT_EQ(tapped, (std::vector<int>{99}));
    view.Hide();
    ui.Step();
    // The banner slot stays; the rows go.
    EXPECT_EQ(view.scrollNode->childCount(), 1u);
    EXPECT_FALSE(view.imgBanner->node().activeSelf());
  }
}

TEST_F(RankingViewsTest, EventRowsByParityAndTheCommentWhenThereAreNone) {
  RankingEvent& view = Make(RankingEventTemplate());
  // Without entries neither page can be opened, so both toggles and both pages are off and only
  // the comment is left.
  view.Show({}, nullptr);
  EXPECT_TRUE(view.goComment->activeSelf());
  EXPECT_FALSE(view.toggles[0]->isOn());
  EXPECT_FALSE(view.toggles[1]->isOn());
  EXPECT_FALSE(view.pageNode[0]->activeSelf());
  EXPECT_FALSE(view.pageNode[1]->activeSelf());
  ui.Step();

  auto entry = [](int type, bool tallying = false) {
    auto e = std::make_shared<Ranking::RequestRankingData>();
    e->type = type;
    e->eventName = "<b>event</b>";
    e->openDt = "open";
    e->isTallying = tallying;
    return e;
  };
  // Past ones only, one with a negative type that has no page.
  view.Show({entry(101), entry(-3), entry(201, true)}, nullptr);
  ui.Step();
  EXPECT_FALSE(view.goComment->activeSelf());
  // Type 100 would belong to the first page and 101 to the second, by parity. As no current entry
  // exists here, the view opens on the old ones and the first toggle cannot be pressed.
  EXPECT_EQ(view.page, RankingEvent::PAGE_EVENT_OLD);
  EXPECT_TRUE(view.toggles[1]->isOn());
  EXPECT_FALSE(view.toggles[0]->IsInteractable());
  EXPECT_EQ(view.content[0]->childCount(), 0u);
  // 101 and 201 are odd and get rows on the second page. In C++ -3 % 2 is -1, which is neither 0
  // nor 1, so that entry gets no row.
  EXPECT_EQ(view.content[1]->childCount(), 2u);
  EXPECT_EQ(view.eventItems.size(), 2u);
  // The entry without a page is not in eventItems either, so index 1 is type 201. While its result
  // is being counted, the row shows the mark and cannot be selected.
  EXPECT_TRUE(view.eventItems[1]->goTallying->activeSelf());
  EXPECT_FALSE(view.eventItems[1]->btnSelect->IsInteractable());

  std::vector<int> selected;
  view.Show({entry(100), entry(101)}, [&](int t) { selected.push_back(t); });
  ui.Step();
  // With entries on both pages the current one comes first, although the view last stood on the
  // old page.
  EXPECT_EQ(view.page, RankingEvent::PAGE_EVENT_NOW);
  EXPECT_TRUE(view.toggles[0]->isOn());
  // Show switched the toggle itself, and that must stay silent; the sound is for the player's tap,
  // as checked further down.
  EXPECT_EQ(TakeSound(), "");
  engine::SpritePtr banner = rankingparts::Art("medal_1");
  // The banner is matched by ranking type, so only the row for 101 gets it. The other row has no
  // picture yet and keeps its image hidden.
  view.SetTexture(101, banner);
  EXPECT_EQ(view.eventItems[1]->imgBanner->sprite(), banner);
  EXPECT_FALSE(view.eventItems[0]->imgBanner->node().activeSelf());
  ASSERT_TRUE(ui.Tap("Canvas/RankingEvent/page0/content/item0/btnSelect"));
  EXPECT_EQ(selected, (std::vector<int>{100}));
  // A tap takes the same toggle path as a player would, so here the sound plays and the second
  // page appears.
  ASSERT_TRUE(ui.Tap("Canvas/RankingEvent/toggles/toggle1"));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_TRUE(view.pageNode[1]->activeSelf());
}

}  // namespace
