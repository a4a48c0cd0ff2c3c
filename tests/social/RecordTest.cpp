// The play records: the twenty rows of each page from the player's lists,
// the page tabs, and the graph of the last ten places.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/model/Intimacy.h"
#include "data/model/userGameRecord.h"
#include "data/model/userInfo.h"
#include "foundation/JSONObject.h"
#include "social/SocialScreens.h"
#include "social/record/Record.h"
#include "social/record/RecordGraph.h"
#include "social/record/RecordPageSingle.h"
#include "ui/MenuPopup.h"
#include "ui/PopupFixture.h"
#include "ui/PopupRegistry.h"

namespace {

// Checks the records popup, its graph, and the openers of the social popups. The popup takes its
// data from GameData, so UseRecords has to run before Open or MenuPopup::ShowRecord. The graph
// tests skip the popup and hand a userGameRecord straight to RecordGraph::Show. The last test goes
// through MenuPopup and the registered templates, where the others add the popup or the graph
// themselves.
const std::string kPopup = "Canvas/MenuPopup/Record/";

class RecordTest : public PopupFixture {
 protected:
  // The player's records as a reply's userInfo brings them.
  void UseRecords(const std::string& json) {
    // A new userInfo takes the place of the one in GameData, so records from an earlier call can't
    // mix with these.
    auto info = std::make_shared<userInfo>();
    info->userGameRecordList = std::make_shared<userGameRecordList>();
    info->userGameRecordList->ParseJSON(mallowfen::JSONObject::Create(json));
    GameData::Instance()._userInfo = info;
  }
  Record& Open() {
    Record* popup = manager->AddChild(nullptr, RecordTemplate());
    popup->Show();
    ui.Step(2);
    return *popup;
  }
  // Row("RecordPageMulti", 0, "txtNumber") reads the number in the first row of that page.
  std::string Row(const std::string& page, int i, const char* field) {
    return ui.TextOf(kPopup + page + "/scrollRecord/content/item" + std::to_string(i) + "/" +
                     field);
  }
};

// Record type 1 fills RecordPageSynthesis and type 3 RecordPageMulti. Type 2 belongs to
// RecordPageSingle and is left out here, so that page gets no rows.
TEST_F(RecordTest, RowsOfEachRecordTypeAndAPageForATypeTheListLacks) {
  UseRecords(R"([{"recordType":1,"playCnt":12,"ave1st":"33.3","ave2nd":"25.0","ave3rd":"0.0",
                  "ave4th":"41.6","aveRank":"2.50","useHeartCnt":30,"narisumashiFugoCnt":1,
                  "narisumashiDaifugoCnt":2,"kakumeiCnt":4,"gekokujyoCnt":7,
                  "maxStraightRank1Cnt":3},
                 {"recordType":3,"playCnt":2}])");
  Open();
  const std::string all = "RecordPageSynthesis";
  struct Case {
    int row;
    const char* title;
    const char* number;
  };
  // Decimals are cut, not rounded: "41.6" shows as 41％ where rounding would give 42％, and "2.50"
  // becomes 2位. Only rows whose field is in the record above are listed.
  for (const Case& c : std::vector<Case>{{0, "対戦数", "12回"},
                                         {1, "duz率", "33％"},
                                         {2, "富豪率", "25％"},
                                         {3, "貧民率", "0％"},
                                         {4, "大貧民率", "41％"},
                                         {5, "平均順位", "2位"},
                                         {6, "連続duz回数", "3回"},
                                         {7, "消費ハート数", "30個"},
                                         {8, "富豪なりすまし回数", "1回"},
                                         {9, "duzなりすまし回数", "2回"},
                                         {15, "革命回数", "4回"},
                                         {19, "下剋上ボーナス回数", "7回"}}) {
    EXPECT_EQ(Row(all, c.row, "txtTitle"), c.title) << c.row;
    EXPECT_EQ(Row(all, c.row, "txtNumber"), c.number) << c.row;
  }
  EXPECT_EQ(Row(all, 19, "txtTitle"), "下剋上ボーナス回数");
  // Rows are numbered from 0, so item19 is the twentieth and last.
  EXPECT_EQ(ui.Find(kPopup + all + "/scrollRecord/content/item20"), nullptr);
  // No offline record: its page stays as the template made it.
  EXPECT_EQ(ui.Find(kPopup + "RecordPageSingle/scrollRecord/content/item0"), nullptr);
  EXPECT_EQ(Row("RecordPageMulti", 0, "txtNumber"), "2回");
  // Left for a look by eye.
  const std::filesystem::path dir =
      std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "social";
  // Makes the missing parent folders as well, and does no harm when they exist from an earlier
  // run.
  std::filesystem::create_directories(dir);
  ui.Screenshot((dir / "record_all.png").string());
  // The first page shows, the others are hidden.
  EXPECT_TRUE(ui.IsActive(kPopup + all));
  EXPECT_FALSE(ui.IsActive(kPopup + "RecordPageSingle"));
  EXPECT_FALSE(ui.IsActive(kPopup + "RecordPageMulti"));
}

TEST_F(RecordTest, TabsSwitchPagesAndTheShownOneDoesNothing) {
  UseRecords(R"([{"recordType":2,"playCnt":4,"ave1st":"25.0","pastPlayRank1":2,
                  "pastPlayRank2":1,"pastPlayRank3":4,"pastPlayRank4":3}])");
  Record& popup = Open();
  // TakeSound also clears what it returns. This call drops any sound left from opening, so that
  // the next one reports the tap alone.
  TakeSound();
  // toggle0 stands for the page already shown, so the tap plays nothing and page stays 0.
  ASSERT_TRUE(ui.Tap(kPopup + "toggles/toggle0"));
  ui.Step();
  EXPECT_EQ(TakeSound(), "");
  EXPECT_EQ(popup.page, 0);
  ASSERT_TRUE(ui.Tap(kPopup + "toggles/toggle1"));
  ui.Step();
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_TRUE(ui.IsActive(kPopup + "RecordPageSingle"));
  EXPECT_FALSE(ui.IsActive(kPopup + "RecordPageSynthesis"));
  const std::filesystem::path dir =
      std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "social";
  std::filesystem::create_directories(dir);
  ui.Screenshot((dir / "record_single.png").string());

  // The offline page's own switch between the rows and the plays explained.
  const std::string page = kPopup + "RecordPageSingle/";
  // These toggles lie under the page's own node and are separate from the popup's tabs, though
  // both sets use the names toggle0 and toggle1.
  ASSERT_TRUE(ui.Tap(page + "toggles/toggle1"));
  ui.Step();
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_FALSE(ui.IsActive(page + "scrollRecord"));
  EXPECT_TRUE(ui.IsActive(page + "scrollYaku"));
  // As with the tabs, tapping the toggle already chosen makes no sound.
  ASSERT_TRUE(ui.Tap(page + "toggles/toggle1"));
  ui.Step();
  EXPECT_EQ(TakeSound(), "");
  ASSERT_TRUE(ui.Tap(page + "toggles/toggle0"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(page + "scrollRecord"));
  EXPECT_FALSE(ui.IsActive(page + "scrollYaku"));
}

// Tests the graph without the popup around it. One graph serves all Show calls of a test, so
// anything left from an earlier record would be seen.
class RecordGraphTest : public PopupFixture {
 protected:
  RecordGraph& Graph() {
    if (!graph) graph = &engine::Instantiate(RecordGraphTemplate(), *canvas);
    return *graph;
  }
  // Fills the list with zeros up to pastRankCnt, and a zero ends the graph. Places({1, 4})
  // therefore gives two points.
  static userGameRecord Places(std::vector<int> places) {
    userGameRecord r;
    places.resize(userGameRecord::pastRankCnt, 0);
    r.pastRankList = places;
    return r;
  }
  // Counts active images, not list entries: the lists keep all their points and lines, and Show
  // only switches them on or off.
  int Shown(const std::vector<engine::Ref<engine::Image>>& list) {
    int n = 0;
    for (const auto& i : list)
      n += i && i->node().activeSelf() ? 1 : 0;
    return n;
  }
  RecordGraph* graph = nullptr;
};

TEST_F(RecordGraphTest, PointsUpToTheFirstSlotWithoutAPlaceInOneToFour) {
  struct Case {
    std::vector<int> places;
    int points;
  };
  // In {1, 4, 2, 0, 3} the zero in slot 3 ends the graph: three points, two lines, and the 3 after
  // it is ignored. A bad first slot, as in {0, 1, 2}, leaves the graph empty. The full ten come
  // before a case with one point, so nine points must be hidden again.
  for (const Case& c : std::vector<Case>{{{1, 4, 2, 0, 3}, 3},
                                         {{0, 1, 2}, 0},
                                         {{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}, 10},
                                         {{2, 5, 1}, 1},  // a fifth place ends the graph
                                         {{5}, 0},
                                         {{3, -1, 2}, 1}}) {
    userGameRecord r = Places(c.places);
    Graph().Show(&r);
    // Fatal on purpose, since the loop below indexes vecList up to c.points.
    ASSERT_EQ(Graph().vecList.size(), static_cast<std::size_t>(c.points)) << c.places[0];
    EXPECT_EQ(Shown(Graph().pointList), c.points);
    // n points need n - 1 lines; max keeps an empty graph at 0 instead of -1.
    EXPECT_EQ(Shown(Graph().lineList), std::max(0, c.points - 1));
    for (int k = 0; k < c.points; ++k) {
      // The slot picks x and the place picks y. Places start at 1 and line_y at 0, so fourth place
      // reads line_y[3].
      EXPECT_FLOAT_EQ(Graph().vecList[k].x, Graph().line_x[k]);
      EXPECT_FLOAT_EQ(Graph().vecList[k].y, Graph().line_y[c.places[k] - 1]);
    }
  }
  // A null record is allowed and clears what the last case drew.
  Graph().Show(nullptr);
  EXPECT_TRUE(Graph().vecList.empty());
  EXPECT_EQ(Shown(Graph().pointList), 0);
}

TEST_F(RecordGraphTest, LinesJoinNeighboursAndTheLatestMatchStandsRight) {
  userGameRecord r = Places({1, 4});
  Graph().Show(&r);
  ASSERT_EQ(Graph().vecList.size(), 2u);
  EXPECT_GT(Graph().vecList[0].x, Graph().vecList[1].x) << "slot 0 is the latest, at the right";
  EXPECT_GT(Graph().vecList[0].y, Graph().vecList[1].y) << "first place above fourth";
  const engine::Node& line = Graph().lineList[0]->node();
  const float dx = Graph().vecList[1].x - Graph().vecList[0].x;
  const float dy = Graph().vecList[1].y - Graph().vecList[0].y;
  // A line is one stretched image: its width is the distance between the two points, its height
  // stays 4.5, its centre is their midpoint, and its rotation gives the slope.
  EXPECT_NEAR(line.rect().sizeDelta.x, std::sqrt(dx * dx + dy * dy), 1e-3);
  EXPECT_FLOAT_EQ(line.rect().sizeDelta.y, 4.5f);
  EXPECT_NEAR(line.transform().localPosition.x, (Graph().vecList[0].x + Graph().vecList[1].x) / 2,
              1e-3);
  // atan2 gives -180 to 180 degrees, while the rotation is compared within 0 to 360. Here both dx
  // and dy are negative, so the angle lies between -180 and -90; -135, for instance, becomes 225.
  EXPECT_NEAR(line.transform().localRotation.eulerAngles().z,
              std::fmod(std::atan2(dy, dx) * 57.29578f + 360.0f, 360.0f), 0.05);
}

// Showing again reuses the nine lines and ten points.
TEST_F(RecordGraphTest, PointsAndLinesAreMadeOnce) {
  userGameRecord r = Places({1, 2, 3});
  for (int i = 0; i < 3; ++i)
    Graph().Show(&r);
  EXPECT_EQ(Graph().lineList.size(), 9u);
  EXPECT_EQ(Graph().pointList.size(), 10u);
  // Nine lines and ten points make 19 children. Three places need only two lines and three points,
  // so the whole set is made at once and a second Show adds nothing.
  EXPECT_EQ(Graph().linesParent->childCount(), 19u);
}

}  // namespace

namespace {

// MenuPopup's openers reach the three popups through the social screens'
// registration, with their arguments.
TEST_F(RecordTest, TheOpenersMakeThePopupsTheSocialScreensRegister) {
  // The openers are given no template, so the manager must hold the registered ones before the
  // first opener runs.
  RegisterSocialScreens();
  manager->templates = PopupRegistry::Shared();
  UseRecords(R"([{"recordType":1,"playCnt":5}])");
  MenuPopup::ShowRecord();
  ui.Step(2);
  EXPECT_EQ(ui.TextOf(kPopup + "RecordPageSynthesis/scrollRecord/content/item0/txtNumber"), "5回");
  // Clears the records popup away before the next opener is tried.
  manager->CloseAll();
  ui.Step();

  int finished = 0;
  // Closing with the button must run the callback passed through the opener exactly once.
  MenuPopup::ShowRecordHistory([&finished] { ++finished; });
  ui.Step(2);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/RecordHistory/btnClose"));
  ui.Step(2);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/RecordHistory"), nullptr);

  auto intimacy = std::make_shared<Intimacy>();
  // The level reaches the popup inside the shared Intimacy object and is shown as "Lv.3".
  intimacy->level = 3;
  MenuPopup::ShowIntimacyIncentive(intimacy, 1);
  ui.Step(2);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/IntimacyIncentive/txtLevel"), "Lv.3");
}

}  // namespace
