// The out-game checker: the date filter, the member and card labels (held
// by position, so equal labels stay apart), previous / next at the ends, a
// member without cards, the menu button, and the package index rebuilt from
// the device's version list and files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneChanger.h"
#include "checker/debug/DebugMenu.h"
#include "checker/out/CardListFilter.h"
#include "checker/out/CheckerOutGameMenu.h"
#include "checker/out/CheckerOutScene.h"
#include "checker/out/CheckerUsage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Dropdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/card/Common_Card.h"

namespace {

using namespace OutGameChecker;
namespace fs = std::filesystem;

// The length decides which message comes back: an empty text and one under eight characters each
// have their own, while eight or more go on to the date check. That is why the nine digits of
// "202001011" expect the date message and not the one about eight digits.
TEST(CardListFilterTest, AcceptsEightDigitsOfARealDayOnly) {
  struct Case {
    std::string input;
    bool error;
    std::string message;
  };
  // The leap day is the finest case: "20240229" passes because 2024 is a leap year, while
  // "20230229" is refused. Year 0 is refused too, though "00000101" is eight digits with a
  // plausible month and day.
  const Case cases[] = {
      {"", true, "期間を入力してください。"},
      {"2020010", true, "YYYYMMDDの8桁入力してください。\nex. 20200101"},
      {"20200101", false, ""},
      {"20240229", false, ""},
      {"20200230", true, "期間を確認してください。\nex. 20200101"},
      {"20230229", true, "期間を確認してください。\nex. 20200101"},
      {"202001011", true, "期間を確認してください。\nex. 20200101"},
      {"00000101", true, "期間を確認してください。\nex. 20200101"},
      // Eight characters, not eight bytes: full-width digits are read, and refused.
      {"２０２００１０１", true, "期間を確認してください。\nex. 20200101"},
      {"2020 101", true, "期間を確認してください。\nex. 20200101"},
      {"2020-1-1", true, "期間を確認してください。\nex. 20200101"},
  };
  for (const Case& c : cases) {
    // A new filter for each case, since a refused date keeps the text of an earlier accepted one
    // and the check on txt below would then fail.
    CardListFilter filter;
    auto [error, message] = filter.SetFilter(c.input);
    EXPECT_EQ(error, c.error) << c.input;
    EXPECT_EQ(message, c.message) << c.input;
    EXPECT_EQ(filter.txt.empty(), c.error) << c.input;
  }
}

// A refused input must leave the filter as it was, so that a typing mistake does not lose the date
// in use.
TEST(CardListFilterTest, ANewDateReplacesTheOldAndARejectedOneKeepsIt) {
  CardListFilter filter;
  EXPECT_FALSE(filter.SetFilter("20200131").first);
  // The date is kept in the form with slashes, not as typed: "20200131" becomes "2020/01/31".
  EXPECT_EQ(filter.txt, "2020/01/31");
  EXPECT_FALSE(filter.SetFilter("20211224").first);
  EXPECT_EQ(filter.txt, "2021/12/24");
  // One refusal of each kind in a row: an impossible day, a text too short and an empty one. Empty
  // input is an error here and does not clear the filter; ClearFilter does that.
  EXPECT_TRUE(filter.SetFilter("20200230").first);
  EXPECT_TRUE(filter.SetFilter("2020").first);
  EXPECT_TRUE(filter.SetFilter("").first);
  EXPECT_EQ(filter.txt, "2021/12/24");
  filter.ClearFilter();
  EXPECT_EQ(filter.txt, "");
}

// The first card of a name keeps it bare and the repeats count from 0, so the second "A" is "A :
// 0". The "B" in between does not restart the count, and the last "A" becomes "A : 1".
TEST(CheckerLabelsTest, RepeatedNamesCountPerMemberAndLabelsMayRepeat) {
  // Only the names are filled in, because the labels are expected to depend on nothing else in the
  // card.
  auto cards = [](std::vector<std::string> names) {
    std::vector<std::shared_ptr<MstIdolCard>> list;
    for (auto& n : names) {
      auto c = std::make_shared<MstIdolCard>();
      c->cardName = n;
      list.push_back(c);
    }
    return list;
  };
  EXPECT_EQ(CheckerOutGameMenu::CardLabels(cards({"A", "A", "B", "A"})),
            (std::vector<std::string>{"A", "A : 0", "B", "A : 1"}));
  // A card really named like a counted label keeps its own name: two
  // options read "A : 0", each its own card.
  EXPECT_EQ(CheckerOutGameMenu::CardLabels(cards({"A", "A", "A : 0"})),
            (std::vector<std::string>{"A", "A : 0", "A : 0"}));
  MstIdolMember m;
  m.memberId = 7;
  m.memberName = "名前";
  EXPECT_EQ(CheckerOutGameMenu::MemberLabel(m), "7_名前");
  // Graduation drops the id from the label and wraps the name in colour markup. Two graduated
  // members of one name therefore get identical labels, and a label cannot serve as a key.
  m.isGraduate = true;
  EXPECT_EQ(CheckerOutGameMenu::MemberLabel(m), "<color=red>(卒業)名前</color>");
}

// Runs the whole out-game checker screen on member and card tables and a storage folder of its
// own. A test adds its rows with Member and Card first and then calls Scene, which also sets the
// menu pointer the tests work through.
class CheckerOutTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    GameData::Instance().enableDownloadBundle = false;
    MasterData& m = *MasterData::Instance();
    // The shared lists are kept by pointer and new ones put in their place. The rows a test adds
    // never reach the saved lists, which go back unchanged in TearDown.
    savedMembers = m.mstIdolMemberList;
    savedCards = m.mstIdolCardList;
    m.mstIdolMemberList = std::make_shared<MstIdolMemberList>();
    m.mstIdolCardList = std::make_shared<MstIdolCardList>();
    // These are static and outlive a test. The package index test overwrites the map and the file
    // list, so they are saved here and put back in TearDown.
    savedStorage = AssetBundleUtility::localStoragePath;
    savedHashes = AssetBundleUtility::dicBundlHash;
    savedSizes = AssetBundleUtility::dicBundlSize;
    savedFiles = AssetBundleUtility::fileExists;
    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the name repeats, hence the removal before the folder is made.
    storage = fs::temp_directory_path() / ("checker_out_" + std::to_string(::getpid()));
    fs::remove_all(storage);
    fs::create_directories(storage / "AssetBundle");
    AssetBundleUtility::localStoragePath = storage.string();
  }

  void TearDown() override {
    if (MasterData* m = MasterData::Instance()) {
      m->mstIdolMemberList = savedMembers;
      m->mstIdolCardList = savedCards;
    }
    AssetBundleUtility::localStoragePath = savedStorage;
    AssetBundleUtility::dicBundlHash = savedHashes;
    AssetBundleUtility::dicBundlSize = savedSizes;
    AssetBundleUtility::fileExists = savedFiles;
    std::error_code ec;
    // With the error code given, a folder that cannot be removed does not throw out of TearDown,
    // and the base TearDown still runs.
    fs::remove_all(storage, ec);
    ScreenTest::TearDown();
  }

  // Rows are appended, and the member dropdown is expected to list them in this order.
  void Member(int id, std::string name, bool graduate = false) {
    auto m = std::make_shared<MstIdolMember>();
    m->memberId = id;
    m->memberName = std::move(name);
    m->isGraduate = graduate;
    MasterData::Instance()->mstIdolMemberList->push_back(m);
  }

  // A card belongs to its member by id alone, so a member without cards is simply one that no card
  // names.
  void Card(int id, int member, std::string name, int rarity = 1) {
    auto c = std::make_shared<MstIdolCard>();
    c->cardId = id;
    c->memberId = member;
    c->cardName = std::move(name);
    c->rarityType = rarity;
    MasterData::Instance()->mstIdolCardList->push_back(c);
  }

  // Builds the screen and waits until it takes input. Pass false to keep the usage note up; taps
  // on the menu will then not get through.
  CheckerOutScene& Scene(bool closeUsage = true) {
    BuildCheckerOutScene(canvas);
    // The curtain opens (no input while it moves).
    ui.Step(40);
    auto* scene = ui.Find(kScene)->GetComponent<CheckerOutScene>();
    menu = scene->checkerOutGameMenu.get();
    // The usage note takes the taps while it shows.
    if (closeUsage) {
      // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
      // returns a reference.
      EXPECT_TRUE(ui.Tap("Canvas/CheckerOut/CheckerUsage/panel/btnClose"));
      ui.Step();
    }
    return *scene;
  }

  static std::vector<std::string> Options(const engine::Dropdown& dd) {
    std::vector<std::string> texts;
    for (const auto& o : dd.options)
      texts.push_back(o.text);
    return texts;
  }

  // 0 means that no card is shown, so test cards need ids other than 0.
  int ShownCard(CheckerOutScene& scene) {
    return scene.common_card && scene.common_card->mst ? scene.common_card->mst->cardId : 0;
  }

  // The stream is a temporary and closes at the end of the statement, so the bytes are on disk
  // before the next line. Binary mode keeps the length exact, which matters where sizes are
  // compared.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(storage / "AssetBundle" / name, std::ios::binary) << bytes;
  }

  static constexpr const char* kScene = "Canvas/CheckerOut";
  static constexpr const char* kMenu = "Canvas/CheckerOut/CheckerOutGameMenu/";

  AudioManager* audio = nullptr;
  // Null until Scene has run.
  CheckerOutGameMenu* menu = nullptr;
  fs::path storage;
  std::shared_ptr<MstIdolMemberList> savedMembers;
  std::shared_ptr<MstIdolCardList> savedCards;
  std::string savedStorage;
  // Optional like the field it saves, so a map that was never set goes back as unset and not as an
  // empty one.
  std::optional<std::map<std::string, std::string>> savedHashes;
  std::map<std::string, std::int64_t> savedSizes;
  std::vector<std::string> savedFiles;
};

TEST_F(CheckerOutTest, MembersAndCardsAreHeldByPositionNotByLabel) {
  Member(1, "あかり");
  Member(13, "卒業生", true);
  Member(14, "卒業生", true);
  Card(101, 1, "A");
  Card(102, 1, "A");
  Card(103, 1, "B");
  Card(104, 1, "A : 0");
  // Member 14 has a card and member 13 has none, so the card shown tells the two equal labels
  // apart.
  Card(1401, 14, "C");
  CheckerOutScene& scene = Scene();
  EXPECT_EQ(Options(*menu->ddnMember),
            (std::vector<std::string>{"1_あかり", "<color=red>(卒業)卒業生</color>",
                                      "<color=red>(卒業)卒業生</color>"}));
  // The repeat of "A" at position 1 and the card really named "A : 0" at position 3 read the same.
  // A search by text would find card 102 for both.
  EXPECT_EQ(Options(*menu->ddCard), (std::vector<std::string>{"A", "A : 0", "B", "A : 0"}));
  // Nothing has been chosen yet: the first member and her first card are current from the start.
  EXPECT_EQ(ShownCard(scene), 101);
  // Each "A : 0" shows its own card.
  menu->ddCard->SetValue(1);
  EXPECT_EQ(ShownCard(scene), 102);
  menu->ddCard->SetValue(3);
  EXPECT_EQ(ShownCard(scene), 104);
  // Both graduated members of one name can be chosen.
  menu->ddnMember->SetValue(2);
  ASSERT_TRUE(menu->currentMember());
  EXPECT_EQ(menu->currentMember()->memberId, 14);
  EXPECT_EQ(ShownCard(scene), 1401);
  menu->ddnMember->SetValue(1);
  EXPECT_EQ(menu->currentMember()->memberId, 13);
}

TEST_F(CheckerOutTest, PreviousAndNextStopAtTheEndsWithTheButtonSound) {
  Member(1, "一");
  Member(2, "二");
  Card(101, 1, "A");
  Card(102, 1, "B");
  Card(201, 2, "C");
  CheckerOutScene& scene = Scene();
  struct Step {
    const char* button;
    int member;
    int card;
  };
  // The steps build on each other, each starting from where the last one ended. The final one
  // shows that a member change goes to the first card: member 1 was left at card 102 and comes
  // back at 101.
  const Step steps[] = {
      {"btnPrevMember", 1, 101}, {"btnPrevCard", 1, 101},   {"btnNextCard", 1, 102},
      {"btnNextCard", 1, 102},   {"btnNextMember", 2, 201}, {"btnNextMember", 2, 201},
      {"btnPrevMember", 1, 101},
  };
  for (const Step& s : steps) {
    // Silenced before each press, or the sound of the previous one could still be playing and hide
    // a press that made none.
    audio->seButton.Stop();
    ASSERT_TRUE(ui.Tap(std::string(kMenu) + s.button)) << s.button;
    EXPECT_TRUE(audio->seButton.IsPlaying()) << s.button;
    EXPECT_EQ(menu->currentMember()->memberId, s.member) << s.button;
    EXPECT_EQ(ShownCard(scene), s.card) << s.button;
  }
}

TEST_F(CheckerOutTest, AMemberWithoutCardsLeavesThePictureAndOpensNoInfoOrList) {
  Member(1, "一");
  Member(2, "カードなし");
  Card(101, 1, "A");
  CheckerOutScene& scene = Scene();
  menu->ddnMember->SetValue(1);
  EXPECT_TRUE(menu->ddCard->options.empty());
  // The new member has no card to show, so the picture of the previous member's card stays.
  EXPECT_EQ(ShownCard(scene), 101);
  // Her title call plays all the same.
  bool calling = false;
  // Looks through every sound channel, as the test does not depend on which one the call was
  // given.
  for (engine::AudioChannel* c : audio->seSources)
    calling =
        calling || (c->isPlaying() && c->clip() && c->clip()->name() == "title_voice/vlt_002_3");
  EXPECT_TRUE(calling);
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnCardInfo"));
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnNextCard"));
  ui.Step();
  EXPECT_FALSE(ui.Find("Canvas/MenuPopup/CardCheckerInfo"));
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "btnNormalList"));
  ui.Step();
  EXPECT_TRUE(ui.Find("Canvas/MenuPopup/CardCheckerList"));
}

TEST_F(CheckerOutTest, WithoutMembersTheDropdownsStayEmptyAndNothingOpens) {
  Scene();
  EXPECT_TRUE(menu->ddnMember->options.empty());
  EXPECT_TRUE(menu->ddCard->options.empty());
  // The taps themselves must succeed: the buttons stay in place and usable, and pressing them
  // opens nothing.
  for (const char* b : {"btnCardInfo", "btnNormalList", "btnEvolvedList", "btnNextMember"})
    ASSERT_TRUE(ui.Tap(std::string(kMenu) + b)) << b;
  ui.Step();
  EXPECT_FALSE(ui.Find("Canvas/MenuPopup/CardCheckerInfo"));
  EXPECT_FALSE(ui.Find("Canvas/MenuPopup/CardCheckerList"));
}

TEST_F(CheckerOutTest, TheMenuButtonHidesAndShowsTheMenu) {
  Member(1, "一");
  CheckerOutScene& scene = Scene();
  EXPECT_TRUE(scene.isShowMenu);
  EXPECT_TRUE(ui.IsActive("Canvas/CheckerOut/CheckerOutGameMenu"));
  // The note is gone from the tree, while the menu below is only switched off and stays in it.
  // That is why one is checked with Find and the other with IsActive.
  EXPECT_FALSE(ui.Find("Canvas/CheckerOut/CheckerUsage"));
  ASSERT_TRUE(ui.Tap("Canvas/CheckerOut/btnMenu"));
  EXPECT_FALSE(ui.IsActive("Canvas/CheckerOut/CheckerOutGameMenu"));
  ASSERT_TRUE(ui.Tap("Canvas/CheckerOut/btnMenu"));
  EXPECT_TRUE(ui.IsActive("Canvas/CheckerOut/CheckerOutGameMenu"));
  EXPECT_TRUE(scene.isShowMenu);
}

TEST_F(CheckerOutTest, TheUsageNoteGoesByItselfAfterItsAnimation) {
  Scene(false);
  ASSERT_TRUE(ui.Find("Canvas/CheckerOut/CheckerUsage"));
  // Frames of 1/60 s, the 40 of the curtain counted.
  ui.Step(static_cast<int>(CheckerUsage::kSeconds * 60) - 40 - 10);
  EXPECT_TRUE(ui.Find("Canvas/CheckerOut/CheckerUsage"));
  // The first check falls 10 frames before the end of the animation and these 20 frames lead to 10
  // after it, so the test does not hang on the exact frame.
  ui.Step(20);
  EXPECT_FALSE(ui.Find("Canvas/CheckerOut/CheckerUsage"));
}

TEST_F(CheckerOutTest, ThePackageIndexTakesOnlySafeListsAndPlainListedFiles) {
  // The index as an earlier list left it.
  const std::map<std::string, std::string> earlier = {{"old", "oldhash"}};
  // No file is named "stale", so finding it afterwards proves that the file list was left alone. A
  // new count against the earlier map gives "oldhash" instead.
  auto reset = [&] {
    AssetBundleUtility::dicBundlHash = earlier;
    AssetBundleUtility::fileExists = {"stale"};
  };
  const fs::path folder = storage / "AssetBundle";
  const std::string list = (folder / "AssetVersion.json").string();
  WriteFile("oldhash", "12345");
  WriteFile("h_good", "123");
  WriteFile("h_size", "1234567");
  // The finished file is empty though 1 byte is listed, and the ".part" beside it has just that 1
  // byte. Taking the partial file for the real one would show up as a present package.
  WriteFile("h_part.part", "1");
  WriteFile("h_part", "");
  fs::create_directories(folder / "h_dir");
  WriteFile("target", "123");
  // The link leads to a plain file of 3 bytes, the very size listed, so only its being a link can
  // keep it out.
  fs::create_symlink(folder / "target", folder / "h_link");
  const std::string good =
      R"({"time":"1","assetBundleHashDatas":[)"
      R"({"assetBundleName":"good","assetBundleHash":"h_good","assetBundleSize":3},)"
      R"({"assetBundleName":"size","assetBundleHash":"h_size","assetBundleSize":3},)"
      R"({"assetBundleName":"part","assetBundleHash":"h_part","assetBundleSize":1},)"
      R"({"assetBundleName":"dir","assetBundleHash":"h_dir","assetBundleSize":0},)"
      R"({"assetBundleName":"link","assetBundleHash":"h_link","assetBundleSize":3}]})";
  // A bare object without node or canvas is enough, since the load works on the storage folder and
  // the static index. The case without a list has to come first, before the later ones write the
  // file.
  CheckerOutScene scene;

  // No list: nothing changes.
  reset();
  scene.LocalAssetVerssionLoad();
  EXPECT_EQ(AssetBundleUtility::dicBundlHash, earlier);
  EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{"stale"});

  // A list that does not decrypt: nothing changes.
  reset();
  std::ofstream(list) << "not a cipher text";
  scene.LocalAssetVerssionLoad();
  EXPECT_EQ(AssetBundleUtility::dicBundlHash, earlier);
  EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{"stale"});

  // Lists that do not parse, or name a file outside the folder: the map
  // stays, the files are counted again against it.
  for (const std::string& text :
       {std::string("not json"),
        std::string(
            R"({"assetBundleHashDatas":[{"assetBundleName":"x","assetBundleHash":"../x"}]})"),
        std::string(
            R"({"assetBundleHashDatas":[{"assetBundleName":"a/b","assetBundleHash":"h"}]})")}) {
    // Needed on every pass: the "oldhash" left by the pass before would otherwise satisfy the
    // check without a new count.
    reset();
    // Saved the same way as the good list below, so the text can be read back and it is the
    // content that gets refused.
    mallowfen::Utility::SaveCFile(list, text, true);
    scene.LocalAssetVerssionLoad();
    EXPECT_EQ(AssetBundleUtility::dicBundlHash, earlier) << text;
    EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{"oldhash"}) << text;
  }

  // A good list: its map; present only the plain file of the listed size
  // (not the wrong size, a ".part", a folder or a link).
  reset();
  mallowfen::Utility::SaveCFile(list, good, true);
  scene.LocalAssetVerssionLoad();
  ASSERT_TRUE(AssetBundleUtility::dicBundlHash);
  EXPECT_EQ(AssetBundleUtility::dicBundlHash->at("good"), "h_good");
  // The new map replaces the earlier one and is not merged into it.
  EXPECT_FALSE(AssetBundleUtility::dicBundlHash->count("old"));
  EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{"h_good"});
  // Nothing on the device was touched.
  EXPECT_TRUE(fs::exists(folder / "h_part.part"));

  // A list past the size limit is not read.
  reset();
  // Truncating removes the good list of the step before, and the new file is a single byte over
  // the limit.
  std::ofstream(list, std::ios::binary | std::ios::trunc)
      << std::string(CheckerOutScene::kMaxVersionFileBytes + 1, 'A');
  scene.LocalAssetVerssionLoad();
  EXPECT_EQ(AssetBundleUtility::dicBundlHash, earlier);
}

TEST_F(CheckerOutTest, TheDeveloperPanelDestroysItselfAtOnceAndOpensTheCardChecker) {
  // The curtain has to exist before the panel's button is used, because the request for the next
  // scene is read from it.
  SceneChanger& curtain = engine::Instantiate(SceneChangerTemplate(), canvas);
  DebugMenu& panel = engine::Instantiate(DebugMenuTemplate(), canvas);
  EXPECT_TRUE(ui.Find("Canvas/DebugMenu"));
  panel.OnCardChecker();
  EXPECT_EQ(curtain.nextScene, "Checker_card");
  // After this frame the panel is gone, so its reference must not be used below.
  ui.Step();
  EXPECT_FALSE(ui.Find("Canvas/DebugMenu"));
}

}  // namespace
