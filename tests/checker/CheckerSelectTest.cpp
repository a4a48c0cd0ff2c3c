// The icon, title and stamp checkers: grouping by icon package and by title
// background, the "全て" choice, previous / next at the ends, the icon name,
// the pictures with package loading switched off, and the sounds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checker/out/CheckerIconSelect.h"
#include "checker/out/CheckerSyougouSelect.h"
#include "checker/out/CheckerSyutampSelect.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstStamp.h"
#include "data/master/MstSyogo.h"
#include "engine/canvas/Dropdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

using namespace OutGameChecker;

// Each test works on three small master lists with known ids, put in place of the loaded ones by
// SetUp and given back by TearDown. A test builds a checker under the canvas, steps the ui so that
// the change takes effect, and reads the cells back by their node paths. The popups are
// instantiated directly except in the close test, which opens them through the menu popup manager
// so that closing runs through the popup stack.
class CheckerSelectTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip inside the base SetUp returns from that function alone, so without this check the
    // code below would go on in a test that has been skipped.
    if (IsSkipped()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    GameData::Instance().enableDownloadBundle = false;
    MasterData& m = *MasterData::Instance();
    // The master data is a singleton shared with other tests. These copies of the pointers keep
    // the original lists alive while the test's own lists stand in for them.
    savedIcons = m.mstIconList;
    savedTitles = m.mstSyogoList;
    savedStamps = m.mstStampList;
    // Master order on purpose not by id: groups follow first appearance.
    m.mstIconList = std::make_shared<MstIconList>();
    // The ids sit on both sides of a package boundary: 19999 belongs to package 1 and 20000 to
    // package 2. Each package but 0 has icons that are not neighbours in the list, so grouping has
    // to collect them and cannot just cut the list where the package changes.
    for (int id : {20001, 10001, 5, 19999, 20000, 10002}) {
      auto icon = std::make_shared<MstIcon>();
      icon->iconId = id;
      icon->iconName = "アイコン" + std::to_string(id);
      m.mstIconList->push_back(icon);
    }
    m.mstSyogoList = std::make_shared<MstSyogoList>();
    // Background 3 comes back after background 1, so title 302 must join the group that 301
    // opened. Plain master order would give 301, 101, 302.
    for (auto [id, bg] : std::vector<std::pair<int, int>>{{301, 3}, {101, 1}, {302, 3}}) {
      auto title = std::make_shared<MstSyogo>();
      title->syogoId = id;
      title->syogoName = "称号" + std::to_string(id);
      title->bgId = bg;
      m.mstSyogoList->push_back(title);
    }
    m.mstStampList = std::make_shared<MstStampList>();
    for (int id : {3, 1, 2}) {
      auto stamp = std::make_shared<MstStamp>();
      stamp->stampId = id;
      m.mstStampList->push_back(stamp);
    }
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  void TearDown() override {
    if (MasterData* m = MasterData::Instance()) {
      m->mstIconList = savedIcons;
      m->mstSyogoList = savedTitles;
      m->mstStampList = savedStamps;
    }
    ScreenTest::TearDown();
  }

  // Reads the id text of item0, item1 and so on until a number has no node. The result keeps the
  // order on screen, which the tests compare exactly. A content path that does not exist gives an
  // empty list, just as an empty grid does.
  std::vector<std::string> Ids(const std::string& content) {
    std::vector<std::string> ids;
    for (int i = 0; ui.Find(content + "/item" + std::to_string(i)); ++i)
      ids.push_back(ui.TextOf(content + "/item" + std::to_string(i) + "/txtId"));
    return ids;
  }

  static std::vector<std::string> Options(const engine::Dropdown& dd) {
    std::vector<std::string> texts;
    for (const auto& o : dd.options)
      texts.push_back(o.text);
    return texts;
  }

  // A node named `name` anywhere below `from` (the popup stack's place is the
  // layer's business).
  static engine::Node* Named(engine::Node& from, const std::string& name) {
    for (std::size_t i = 0; i < from.childCount(); ++i) {
      engine::Node* child = from.GetChild(i);
      // A node on its way out can still hang in the tree for a while. Skipping it, with all that
      // is below it, lets the close test take a popup as gone as soon as its destruction has
      // begun.
      if (!child || child->destroying()) continue;
      if (child->name() == name) return child;
      if (engine::Node* found = Named(*child, name)) return found;
    }
    return nullptr;
  }

  // Called right before a tap, so that a sound found playing afterwards comes from that tap and
  // not from an earlier step.
  void QuietSounds() {
    audio->seButton.Stop();
    audio->seCancel.Stop();
  }

  AudioManager* audio = nullptr;
  MenuPopup* manager = nullptr;
  std::shared_ptr<MstIconList> savedIcons;
  std::shared_ptr<MstSyogoList> savedTitles;
  std::shared_ptr<MstStampList> savedStamps;
};

const std::string kIcons = "Canvas/CheckerIconSelect/";
const std::string kIconGrid = kIcons + "scroll/content";
const std::string kTitles = "Canvas/CheckerSyougouSelect/";
const std::string kTitleGrid = kTitles + "scroll/content";

TEST_F(CheckerSelectTest, IconsGroupByPackageInOrderOfFirstAppearanceAndOpenEmpty) {
  CheckerIconSelect& popup = engine::Instantiate(CheckerIconSelectTemplate(), canvas);
  ui.Step();
  EXPECT_EQ(Options(*popup.ddIcon), (std::vector<std::string>{"全て", "2", "1", "0"}));
  EXPECT_EQ(popup.ddIcon->value(), 0);
  EXPECT_EQ(ui.TextOf(kIcons + "ddGroup/Label"), "全て");
  // The dropdown already stands on "全て", yet no cell exists: the grid is filled by a selection,
  // not by opening the popup.
  EXPECT_TRUE(Ids(kIconGrid).empty());

  struct Case {
    int value;
    std::vector<std::string> ids;
  };
  // The expected groups follow the id divided by 10000 without the remainder: 20001 and 20000 give
  // 2, 19999 gives 1, and 5 gives 0. Within a group the master order stays, which is why 20001
  // stands before 20000.
  const Case cases[] = {
      {1, {"20001", "20000"}},
      {2, {"10001", "19999", "10002"}},
      {3, {"5"}},
      // "全て": group after group in the dropdown's order, not by id.
      {0, {"20001", "20000", "10001", "19999", "10002", "5"}},
  };
  // "全て" is the last case, so the value really moves from 3 to 0 instead of being set to the one
  // the popup opened with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    popup.ddIcon->SetValue(c.value);
    ui.Step();
    EXPECT_EQ(Ids(kIconGrid), c.ids);
  }
  // Package loading is off: the built-in placeholder pictures show.
  EXPECT_TRUE(ui.IsActive(kIconGrid + "/item0/btnIcon/icon_face"));
}

TEST_F(CheckerSelectTest, ATappedIconShowsItsNameAndARebuildClearsIt) {
  CheckerIconSelect& popup = engine::Instantiate(CheckerIconSelectTemplate(), canvas);
  ui.Step();
  popup.ddIcon->SetValue(2);
  ui.Step();
  QuietSounds();
  // Value 2 is package 1 with 10001, 19999 and 10002, so item1 is icon 19999.
  ASSERT_TRUE(ui.Tap(kIconGrid + "/item1/btnIcon"));
  EXPECT_EQ(ui.TextOf(kIcons + "txtIconName"), "アイコン19999");
  EXPECT_TRUE(audio->seButton.IsPlaying());
  // Another group replaces the cells, and the name of the icon tapped before must not stay beside
  // icons it does not belong to.
  popup.ddIcon->SetValue(1);
  ui.Step();
  EXPECT_EQ(ui.TextOf(kIcons + "txtIconName"), "");
}

TEST_F(CheckerSelectTest, PreviousAndNextMoveTheGroupAndStopAtTheEnds) {
  CheckerIconSelect& popup = engine::Instantiate(CheckerIconSelectTemplate(), canvas);
  ui.Step();
  QuietSounds();
  // The tap itself lands, hence the ASSERT_TRUE, but at the first entry it changes nothing: the
  // value stays 0, the grid is not filled and no button sound starts.
  ASSERT_TRUE(ui.Tap(kIcons + "btnPrev"));  // on "全て": nothing
  ui.Step();
  EXPECT_EQ(popup.ddIcon->value(), 0);
  EXPECT_TRUE(Ids(kIconGrid).empty());
  EXPECT_FALSE(audio->seButton.IsPlaying());
  // Three taps walk through the groups, and the fourth finds the last one and stays at 3 instead
  // of wrapping round to "全て".
  for (int want : {1, 2, 3, 3}) {
    ASSERT_TRUE(ui.Tap(kIcons + "btnNext"));
    ui.Step();
    EXPECT_EQ(popup.ddIcon->value(), want);
  }
  EXPECT_EQ(Ids(kIconGrid), std::vector<std::string>{"5"});
  // The label is the package number, not the position: the dropdown's value is 3 while its text is
  // "0".
  EXPECT_EQ(ui.TextOf(kIcons + "ddGroup/Label"), "0");
}

TEST_F(CheckerSelectTest, TitlesGroupByBackgroundAndShowTheirBadges) {
  CheckerSyougouSelect& popup = engine::Instantiate(CheckerSyougouSelectTemplate(), canvas);
  ui.Step();
  EXPECT_EQ(Options(*popup.ddSyougou), (std::vector<std::string>{"全て", "3", "1"}));
  EXPECT_TRUE(Ids(kTitleGrid).empty());
  // Value 1 is the first group after "全て", here background 3, because the options follow first
  // appearance and not the number.
  popup.ddSyougou->SetValue(1);
  ui.Step();
  EXPECT_EQ(Ids(kTitleGrid), (std::vector<std::string>{"301", "302"}));
  EXPECT_TRUE(ui.Find(kTitleGrid + "/item0/node/SyougouUI"));
  // Silenced after the selection, so the button sound checked below belongs to the tap on next.
  QuietSounds();
  ASSERT_TRUE(ui.Tap(kTitles + "btnNext"));
  ui.Step();
  EXPECT_TRUE(audio->seButton.IsPlaying());
  EXPECT_EQ(Ids(kTitleGrid), std::vector<std::string>{"101"});
  ASSERT_TRUE(ui.Tap(kTitles + "btnNext"));  // the last group: stays
  ui.Step();
  EXPECT_EQ(popup.ddSyougou->value(), 2);
  popup.ddSyougou->SetValue(0);
  ui.Step();
  // With "全て" the groups are joined one after another, so 302 comes before 101 although the master
  // list has them the other way round.
  EXPECT_EQ(Ids(kTitleGrid), (std::vector<std::string>{"301", "302", "101"}));
}

// This popup needs no selection: a single step after opening, the cells are there. The ids 3, 1, 2
// would come out differently if the list were sorted.
TEST_F(CheckerSelectTest, StampsListAllAtOnceInMasterOrder) {
  engine::Instantiate(CheckerSyutampSelectTemplate(), canvas);
  ui.Step();
  EXPECT_EQ(Ids("Canvas/CheckerSyutampSelect/scroll/content"),
            (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_TRUE(ui.IsActive("Canvas/CheckerSyutampSelect/scroll/content/item0/imgSyutamp"));
}

TEST_F(CheckerSelectTest, WithoutMasterListsThePopupsOpenEmpty) {
  MasterData& m = *MasterData::Instance();
  // The lists are dropped before the popups are built, so opening itself has to cope with null
  // pointers. TearDown puts the saved lists back.
  m.mstIconList.reset();
  m.mstSyogoList.reset();
  m.mstStampList.reset();
  CheckerIconSelect& icons = engine::Instantiate(CheckerIconSelectTemplate(), canvas);
  engine::Instantiate(CheckerSyutampSelectTemplate(), canvas);
  ui.Step();
  EXPECT_EQ(Options(*icons.ddIcon), std::vector<std::string>{"全て"});
  // Choosing "全て" with no groups behind it must also leave the grid empty.
  icons.ddIcon->SetValue(0);
  ui.Step();
  EXPECT_TRUE(Ids(kIconGrid).empty());
  EXPECT_TRUE(Ids("Canvas/CheckerSyutampSelect/scroll/content").empty());
}

TEST_F(CheckerSelectTest, CloseButtonsPlayTheCancelSoundAndClose) {
  const struct {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"CheckerIconSelect", [&] { manager->AddChild(nullptr, CheckerIconSelectTemplate()); }},
      {"CheckerSyougouSelect", [&] { manager->AddChild(nullptr, CheckerSyougouSelectTemplate()); }},
      {"CheckerSyutampSelect", [&] { manager->AddChild(nullptr, CheckerSyutampSelectTemplate()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ui.Step();
    engine::Node* popup = nullptr;
    // The popup may take some frames to appear under the canvas, so the test steps until it is
    // found by name. The lambda leaves the node in `popup` for the tap below.
    ASSERT_TRUE(ui.StepUntil([&] {
      popup = Named(canvas, c.name);
      return popup != nullptr;
    }));
    QuietSounds();
    ASSERT_TRUE(ui.Tap(*popup->Find("btnClose")));
    // Waiting for the popup to go also keeps the cases apart, since the next one opens on a stack
    // without it. The cancel sound has to be still playing after that.
    ASSERT_TRUE(ui.StepUntil([&] { return !Named(canvas, c.name); }));
    EXPECT_TRUE(audio->seCancel.IsPlaying());
  }
}

}  // namespace
