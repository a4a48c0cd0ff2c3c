// The icon selection as a player meets it: the owned icons newest first, the
// preview of the deck total with the chosen icon (the number the next match
// sends), the costume match, and OK's requests.
#include <gtest/gtest.h>

#include <string>

#include "data/BonusPercentage.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/image/ImageLoder.h"
#include "social/ProfileFixture.h"
#include "social/icon/IconSelect.h"
#include "social/icon/IconSelectItem.h"
#include "ui/PopupKinds.h"
#include "ui/dev/GalleryKit.h"

namespace {

// Ends in a slash for use as a prefix of child paths; checks on the popup itself spell the path
// without it.
const std::string kPopup = "Canvas/MenuPopup/IconSelect/";

// Fixture with a small set of master data whose factors are easy to follow in the totals. Each
// test adds the icons held and the deck it needs before opening the popup.
class IconSelectTest : public ProfileFixture {
 protected:
  // Member 1's favourite card wears costume 41; icons 401 (member 1) and
  // 402 (member 2) are of that costume, 431 of costume 43; 20 and 30 are
  // plain icons of rarities 2 and 3; 99 has no master record.
  void SetUp() override {
    ProfileFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for here
    // before the data is touched.
    if (IsSkipped()) return;
    // Factors are in ten-thousandths: 10000 is x 1.00, 10500 is x 1.05, and the level factor 10200
    // further down is x 1.02.
    Rarity(1, 10000);
    Rarity(2, 10500);
    Rarity(3, 11000);
    Rarity(4, 11500);
    Icon(401, 4, 41, "冬のきらめき");
    Icon(402, 4, 41, "ふたりめの冬");
    Icon(431, 4, 43, "夏のきらめき");
    Icon(20, 2, 0, "ウインク");
    Icon(30, 3, 0, "ステージ");
    Member(1, "ひより");
    CardMaster(10141, 1, 41);
    Level(1, 10200);
    manager->templates.Register<popup::IconSelect>(IconSelectTemplate(),
                                                   [](IconSelect& p) { p.Initialize(); });
  }

  // Opens the popup the way the game does, through MenuPopup, so icons, worn icon and deck must be
  // set beforehand.
  IconSelect& Open() {
    MenuPopup::ShowIconSelect();
    ui.Step(4);
    IconSelect* popup = manager->node().GetComponentInChildren<IconSelect>();
    EXPECT_TRUE(popup);
    return *popup;
  }
  // Path of a part of the i-th cell. The index is the place in the sorted list, not the icon id.
  std::string Cell(int i, const char* part) const {
    return kPopup + "scroll/Content/item" + std::to_string(i) + "/" + part;
  }
  // The total the item selection sends with `iconId` worn, as the popup
  // prints it.
  static std::string MatchTotal(int iconId) {
    const int keep = user().iconId;
    user().iconId = iconId;
    BonusPercentage::CalculationTotalPctg();
    user().iconId = keep;
    return mallowfen::Format("{0:F1}%", static_cast<float>(GameData::Instance().totalPctg) / 10.0f);
  }
  bool Playing(const char* se) const { return audio->IsPlayingSE(se); }
};

// The icons are added as 3, 12, 7 and must appear as 12, 7, 3: newest first means by descending
// id, not by order of arrival. Icon 12 has a count of 0 and still gets its row, only without a
// number. The frame marks the worn icon 7 in row 1.
TEST_F(IconSelectTest, OwnedIconsNewestFirstWithCountsBadgesAndTheFrame) {
  Held(3, 1);
  Held(12, 0, true);
  Held(7, 3);
  user().iconId = 7;
  Open();
  struct Row {
    int index;
    const char* count;  // "" hidden
    bool badge, frame;
  };
  for (const Row& r :
       {Row{0, "", true, false}, Row{1, "x3", false, true}, Row{2, "x1", false, false}}) {
    EXPECT_EQ(ui.IsActive(Cell(r.index, "btnIcon/haveData")), *r.count != 0) << r.index;
    if (*r.count) {
      EXPECT_EQ(ui.TextOf(Cell(r.index, "btnIcon/haveData/num")), r.count);
    }
    EXPECT_EQ(ui.IsActive(Cell(r.index, "btnIcon/badge")), r.badge) << r.index;
    EXPECT_EQ(ui.IsActive(Cell(r.index, "selectFrame")), r.frame) << r.index;
  }
  IconSelect* popup = manager->node().GetComponentInChildren<IconSelect>();
  ASSERT_EQ(popup->selectIconList.size(), 3u);
  EXPECT_EQ(popup->selectIconList[0]->iconId, 12);
  EXPECT_EQ(popup->selectIconList[1]->iconId, 7);
  EXPECT_EQ(popup->selectIconList[2]->iconId, 3);
}

// Compares the popup's own calculation with BonusPercentage for a costume match, the same costume
// on another member, another costume, plain icons and an icon without a master record, so the two
// cannot drift apart.
TEST_F(IconSelectTest, ThePreviewIsTheTotalTheMatchSendsForEveryIcon) {
  DeckInUse(10141, 1, 12345, {{1, 2000}, {2, 9999}});
  for (int id : {401, 402, 431, 20, 30, 99})
    Held(id, id == 401 ? 2 : 1);
  Open();
  struct Case {
    int index;  // 431, 402, 401, 99, 30, 20
    int iconId;
    bool match;
  };
  const Case cases[] = {{2, 401, true}, {1, 402, false}, {0, 431, false},
                        {4, 30, false}, {5, 20, false},  {3, 99, false}};
  for (const Case& c : cases) {
    // Silences the sound of an earlier match first; otherwise it could still be playing and count
    // for this icon.
    audio->StopSE();
    ASSERT_TRUE(ui.Tap(Cell(c.index, "btnIcon"))) << c.iconId;
    EXPECT_EQ(Playing("se_010_30"), c.match) << c.iconId;
    // The number counts up to its new value over several frames, so it is read only after it has
    // settled.
    ui.Step(30);
    EXPECT_EQ(ui.TextOf(kPopup + "totalPctg/txt"), MatchTotal(c.iconId)) << c.iconId;
    EXPECT_EQ(ui.IsActive(kPopup + "nameData/effect"), c.match) << c.iconId;
  }
  // The costume of member 1's card on member 1's icon: the match colour on
  // both names; another member's icon of that costume matches nothing.
  IconSelect* popup = manager->node().GetComponentInChildren<IconSelect>();
  ASSERT_TRUE(ui.Tap(Cell(2, "btnIcon")));
  EXPECT_EQ(popup->nameData.icon->text, "冬のきらめき");
  EXPECT_EQ(popup->nameData.icon->color(), popup->nameData.match);
  EXPECT_EQ(popup->nameData.member->color(), popup->nameData.match);
  EXPECT_EQ(popup->nameData.member->text, "ひより");
  // costumeUpSuicidePctg and the count bonus of three copies over 401 and 402
  EXPECT_EQ(popup->IconBonus(), 12000 + 20);
  ASSERT_TRUE(ui.Tap(Cell(1, "btnIcon")));
  EXPECT_EQ(popup->nameData.icon->color(), popup->nameData.normal);
  // Icon 402 has the costume but not the member, so it gets the plain rarity 4 factor of 11500
  // instead of 12000. The count bonus stays, because copies are pooled by costume: two of 401 and
  // one of 402 make three.
  EXPECT_EQ(popup->IconBonus(), 11500 + 20);
}

// Each copy after the first adds 10: three copies give (3 - 1) x 10 = 20. 150 copies would give
// 1490 and are capped at 1000. Five copies of 431 count as none for costume 41, which gives (0 -
// 1) x 10 = -10.
TEST_F(IconSelectTest, CountBonusOfTheCopiesHeldOfACostume) {
  Open();
  IconSelect* popup = manager->node().GetComponentInChildren<IconSelect>();
  struct Case {
    std::vector<std::pair<int, int>> held;
    int bonus;
  };
  const Case cases[] = {{{}, -10},  // none held: no floor
                        {{{401, 1}}, 0},
                        {{{401, 2}, {402, 1}}, 20},
                        {{{401, 150}}, 1000},
                        {{{431, 5}}, -10}};
  for (const Case& c : cases) {
    // Each case starts from an empty list, or the copies of the case before would be added to its
    // count.
    info().userIconList->clear();
    for (auto [id, n] : c.held)
      Held(id, n);
    EXPECT_EQ(popup->IconCountBonus(41), c.bonus) << c.held.size();
  }
}

// Both bounds are inclusive: 1000.0 already takes the second colour and 1525.0 already shows the
// crown, while a tenth less does not.
TEST_F(IconSelectTest, TheTotalRoundsAtHalfAndColoursAndCrownsAtItsBounds) {
  Open();
  IconSelect* popup = manager->node().GetComponentInChildren<IconSelect>();
  struct Bound {
    float value;
    const char* text;
    bool over, crown;
  };
  for (const Bound& b :
       {Bound{999.9f, "999.9%", false, false}, Bound{1000.0f, "1000.0%", true, false},
        Bound{1524.9f, "1524.9%", true, false}, Bound{1525.0f, "1525.0%", true, true}}) {
    popup->totalPctg.SetValue(b.value);
    EXPECT_EQ(ui.TextOf(kPopup + "totalPctg/txt"), b.text);
    EXPECT_EQ(popup->totalPctg.txt->color(),
              b.over ? popup->totalPctg.over : popup->totalPctg.normal)
        << b.text;
    EXPECT_EQ(ui.IsActive(kPopup + "totalPctg/crown"), b.crown) << b.text;
  }
  // One card of 0.01 % and no icon: T is the intimacy factor, so its
  // remainder decides the tenth.
  DeckInUse(10141, 1, 1);
  for (auto [factor, text] : {std::pair{49999, "0.0%"}, std::pair{50000, "0.1%"}}) {
    // The level set up by the fixture has to go first, so that the factor under test is the only
    // one. 0.01 % x 4.9999 stays just under 0.05 % and prints 0.0; x 5.0000 reaches it and rounds
    // up to 0.1.
    MasterData::Instance()->mstIdolIntimacyLvList->clear();
    Level(1, factor);
    popup->CalculationTotalPctg(false);
    // Read without a step in between: this call has to set the text at once instead of counting
    // towards it.
    EXPECT_EQ(ui.TextOf(kPopup + "totalPctg/txt"), text) << factor;
  }
}

// The totals are 1020.0 without an icon, 1020 x 1.05 = 1071.0 with icon 20 and 1020 x 1.10 =
// 1122.0 with icon 30. The second tap comes while the first count is still running.
TEST_F(IconSelectTest, ANewChoiceCountsOnFromTheValueShown) {
  DeckInUse(10141, 1, 100000);  // 1000.0 % x 1.02
  Held(20, 1);
  Held(30, 1);
  user().iconId = 0;
  Open();
  EXPECT_EQ(ui.TextOf(kPopup + "totalPctg/txt"), "1020.0%");
  // std::stof stops at the percent sign, so the printed text can be read as a number.
  auto shown = [&] { return std::stof(ui.TextOf(kPopup + "totalPctg/txt")); };
  ASSERT_TRUE(ui.Tap(Cell(1, "btnIcon")));  // icon 20: x 1.05
  ui.Step(3);
  const float midway = shown();
  EXPECT_GT(midway, 1020.0f);
  EXPECT_LT(midway, 1071.0f);
  ASSERT_TRUE(ui.Tap(Cell(0, "btnIcon")));  // icon 30: x 1.10
  ui.Step(1);
  // A count that started again from 1020.0 would fall below the midway value here.
  EXPECT_GE(shown(), midway);
  ui.Step(30);
  EXPECT_EQ(ui.TextOf(kPopup + "totalPctg/txt"), "1122.0%");
}

// Icon 20 is both the new choice and the holder of a new mark, so a single OK has to lead to both
// requests before the popup is gone.
TEST_F(IconSelectTest, OkSendsAChangedIconThenClearsTheNewMarks) {
  Held(20, 1, true);
  Held(30, 1);
  user().iconId = 30;
  Open();
  ASSERT_TRUE(ui.Tap(Cell(1, "btnIcon")));
  api.Reply("changeIcon", "{}");
  ASSERT_TRUE(ui.Tap(kPopup + "btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive("Canvas/MenuPopup/IconSelect"); }));
  EXPECT_EQ(api.Keys("changeIcon"), R"("iconId":20)");
  EXPECT_EQ(api.Keys("resetNewFlg"), R"("targetType":2,"targetId":0)");
}

// What counts is the choice at the time of OK, not whether anything was tapped: going to icon 20
// and back to 30 leaves nothing to send.
TEST_F(IconSelectTest, TheSameIconSendsNoChangeAndWithoutNewMarksClosesAtOnce) {
  Held(20, 1);
  Held(30, 1);
  user().iconId = 30;
  Open();
  ASSERT_TRUE(ui.Tap(Cell(1, "btnIcon")));
  ASSERT_TRUE(ui.Tap(Cell(0, "btnIcon")));  // back to the worn one
  ASSERT_TRUE(ui.Tap(kPopup + "btnOK"));
  ui.Step(3);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/IconSelect"));
  EXPECT_EQ(api.Count("changeIcon"), 0);
  EXPECT_EQ(api.Count("resetNewFlg"), 0);
}

// After a failure the worn icon must still be the old one. If it had been set to the choice
// already, the second OK would see no difference and send nothing, and the count would stay at 1.
TEST_F(IconSelectTest, AFailedChangeKeepsTheChoiceOpenForTheNextOk) {
  Held(20, 1);
  Held(30, 1);
  user().iconId = 30;
  Open();
  ASSERT_TRUE(ui.Tap(Cell(1, "btnIcon")));
  api.Reply("changeIcon",
            R"({"resultType":1,"resultCode":1,"nextSceneType":1,"dialogMsg":"だめ"})");
  ASSERT_TRUE(ui.Tap(kPopup + "btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(api.Count("changeIcon"), 1);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(3);
  ASSERT_TRUE(ui.IsActive("Canvas/MenuPopup/IconSelect"));
  EXPECT_TRUE(ui.IsActive(Cell(1, "selectFrame")));
  api.Reply("changeIcon", "{}");
  ASSERT_TRUE(ui.Tap(kPopup + "btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive("Canvas/MenuPopup/IconSelect"); }));
  EXPECT_EQ(api.Count("changeIcon"), 2);
}

// A cell taken for another icon while the first icon's picture loads keeps
// the second icon's picture, whichever answer comes last.
TEST_F(IconSelectTest, ARecycledCellKeepsTheSecondIconsPicture) {
  GameData::Instance().enableDownloadBundle = true;
  // Puts an entry without a picture into the loader's cache, so a cell asking for that name waits
  // until the test delivers the answer itself. This lets the test choose the order of the answers.
  auto pending = [](const char* name) {
    auto entry = std::make_shared<ImageLoder::Cache>(name);
    ImageLoder::Ensure().cacheList.Add(entry);
    return entry;
  };
  auto first = pending("icon_20");
  auto second = pending("icon_30");
  // The pictures are all white and the same size; only the name tells them apart.
  auto picture = [](const char* name) {
    return ui::dev::kit::Picture(name, 4, 4, [](int, int) { return engine::Color::white(); });
  };
  IconSelectItem& cell = engine::Instantiate(IconSelectItemTemplate(), canvas);
  auto record = [](int id) {
    auto r = std::make_shared<userIcon>();
    r->iconId = id;
    r->iconCnt = 1;
    return r;
  };
  cell.SetIconData(record(20), false, nullptr);
  cell.SetIconData(record(30), false, nullptr);
  // The second icon's answer comes first and the outdated one last. A cell that took whatever
  // arrives would end up with "twenty".
  second->OnLoadSprite(picture("thirty"));
  first->OnLoadSprite(picture("twenty"));
  ASSERT_TRUE(cell.icon->node().activeSelf());
  EXPECT_EQ(cell.icon->sprite()->name, "thirty");
  // The loader and GameData are shared between tests, so the entries made here and the download
  // switch must not stay behind.
  ImageLoder::Ensure().UnloadChache();
  GameData::Instance().enableDownloadBundle = false;
}

}  // namespace
