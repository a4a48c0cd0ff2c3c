// Player-title plates over the generator's real title package (pictures and
// the style asset) in the asset store's cache folder.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstSyogo.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "services/AssetStoreFixture.h"
#include "services/image/ImageLoder.h"
#include "ui/number/ImageNumber.h"
#include "ui/number/SpriteNumber.h"
#include "ui/syougou/ScriptableSyougou.h"
#include "ui/syougou/SyougouManager.h"
#include "ui/syougou/SyougouSprite.h"
#include "ui/syougou/SyougouUI.h"

namespace {

using services_test::AssetStoreTest;

// Titles as the reference server's content has them.
constexpr const char* kTitles = R"([
  {"syogoId": 1, "syogoName": "かけだしプレイヤー", "syogoType": 1, "eventNumber": 0, "bgId": 1},
  {"syogoId": 11, "syogoName": "春のツアー皆勤賞", "syogoType": 20, "eventNumber": 3, "bgId": 20012},
  {"syogoId": 13, "syogoName": "グランプリ挑戦者", "syogoType": 20, "eventNumber": 7, "bgId": 30012},
  {"syogoId": 14, "syogoName": "連勝の輝き", "syogoType": 30, "eventNumber": 0, "bgId": 5},
  {"syogoId": 20, "syogoName": "<b>太字</b>", "syogoType": 1, "eventNumber": 0, "bgId": 999}
])";

// Puts the title package in the cache and the titles in the master table, so a plate can resolve
// an id to a name, a picture and a style without a server. The loader and the master data are
// singletons, which is why SetUp and TearDown clear what one test would leave to the next.
class SyougouPlatesTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    // Pictures kept by the shared loader from an earlier test would otherwise answer at once and
    // hide the loading that these tests wait for.
    ImageLoder::Ensure().UnloadChache();
    UseList({"iconsyougou"});
    Cache("iconsyougou", Package("iconsyougou"));
    MasterData::Instance()->mstSyogoList->ParseJSON(mallowfen::JSONObject::Create(kTitles));
  }
  void TearDown() override {
    // The table outlives the fixture, so it is emptied while the base fixture's services are still
    // up.
    MasterData::Instance()->mstSyogoList->ParseJSON(mallowfen::JSONObject::Create("[]"));
    AssetStoreTest::TearDown();
  }
  // Copies the template under the canvas, so two plates in one test have separate state and share
  // just the manager and the loader.
  SyougouUI& Plate(const char* name = "SyougouUI") {
    SyougouUI& p = engine::Instantiate(SyougouUITemplate(), canvas);
    p.node().SetName(name);
    return p;
  }
  // The condition is tested before each settled frame and once more after the last, so a state
  // that already holds costs no frame. The result is returned for the caller to assert on, since a
  // timeout by itself fails nothing.
  bool SettleUntil(const std::function<bool()>& done, int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Settle(1);
    }
    return done();
  }
  // The styles as the package has them.
  std::shared_ptr<ScriptableSyougou> Styles() {
    // Reads the styles straight from the package folder and not through the manager, so the
    // expected colours do not come from the loading path under test. A missing package, entry or
    // read gives null, which callers assert on before use.
    auto package = engine::AssetPackage::Open((PackageDir() / "iconsyougou").string());
    std::vector<std::uint8_t> bytes;
    const auto* entry =
        package ? package->Find("ScriptableSyougou", engine::AssetKind::Data) : nullptr;
    if (!entry || !package->ReadAsset(*entry, bytes)) return nullptr;
    return ScriptableSyougou::Parse(bytes);
  }
  // A hidden picture and a missing sprite both count as no name, so a test can wait for a
  // non-empty answer and then compare it.
  static std::string Picture(const SyougouUI& p) {
    if (!p.imgSyougouBg->node().activeSelf() || !p.imgSyougouBg->sprite()) return "";
    return p.imgSyougouBg->sprite()->name;
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
};

TEST_F(SyougouPlatesTest, GradesAndStarsFollowTheAchieveCount) {
  // The pairs stand on both sides of every step: the grade rises at 5, 7, 10 and 15.
  const std::pair<int, int> grades[] = {{4, 0}, {5, 1},  {6, 1},  {7, 2},
                                        {9, 2}, {10, 3}, {14, 3}, {15, 4}};
  for (auto [count, grade] : grades)
    EXPECT_EQ(SyougouBase::GradeOf(count), grade) << count;

  using Stars = std::array<int, 5>;
  // One star goes up a grade for every ten counts from 30, from left to right and then round
  // again. So 70 is the fifth step and fills the row with grade 1, 80 raises the first star to 2,
  // and 320 is the thirtieth step, grade 6 throughout, where it stops.
  const std::pair<int, Stars> stars[] = {{29, {0, 0, 0, 0, 0}},  {30, {1, 0, 0, 0, 0}},
                                         {70, {1, 1, 1, 1, 1}},  {80, {2, 1, 1, 1, 1}},
                                         {320, {6, 6, 6, 6, 6}}, {321, {6, 6, 6, 6, 6}}};
  for (const auto& [count, expected] : stars)
    EXPECT_EQ(SyougouManager::StarGrades(count), expected) << count;

  SyougouManager& manager = SyougouManager::Ensure();
  for (const auto& star : manager.spStars)
    ASSERT_TRUE(star);
  std::array<engine::SpritePtr, 5> sprites;
  // A star's grade is the index into spStars: 80 gives grades 2, 1, 1, 1, 1, hence picture 2 for
  // the first star and picture 1 for the last.
  manager.GetStars(80, sprites);
  EXPECT_EQ(sprites[0], manager.spStars[2]);
  EXPECT_EQ(sprites[4], manager.spStars[1]);
}

TEST_F(SyougouPlatesTest, AGradedGrandPrixTitleShowsItsGradesPictureAndTheGrandPrixNumber) {
  SyougouUI& p = Plate();
  p.SetData(13, 7);
  ASSERT_TRUE(SettleUntil([&] { return !Picture(p).empty(); }));
  EXPECT_EQ(Picture(p), "syougou_icon_30014");  // 30012 + grade 2
  EXPECT_TRUE(p.goSyougouText->activeSelf());
  EXPECT_EQ(p.txtSyougou->text, "グランプリ挑戦者");
  EXPECT_TRUE(p.eventGPNumber.goPanel->activeSelf());
  EXPECT_FALSE(p.eventNumber.goPanel->activeSelf());
  EXPECT_FALSE(p.goStars->activeSelf());
  // This 7 is the title's eventNumber. The 7 given to SetData is the achieve count, which chose
  // grade 2.
  EXPECT_EQ(p.eventGPNumber.imgNumber->value(), 7);
  EXPECT_EQ(p.eventGPNumber.imgNumberShadow->value(), 7);

  auto styles = Styles();
  ASSERT_TRUE(styles);
  // The style is looked up by the title's own bgId, 30012, and not by the graded picture number
  // 30014.
  const auto* style = styles->Find(30012);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(p.txtSyougou->color(), style->colText);
  EXPECT_EQ(p.shadowSyougou->effectColor, style->colShadow);
  // The shadow digits take the text colour, while the title's shadow effect above takes colShadow.
  EXPECT_EQ(p.eventGPNumber.imgNumberShadow->color(), style->colText);
  EXPECT_EQ(p.GetIndex(), 2);
}

TEST_F(SyougouPlatesTest, AnEventTitleUsesTheEventPanelAndAStarredTitleItsStars) {
  SyougouUI& event = Plate("event");
  SyougouUI& starred = Plate("starred");
  // Titles 11 and 13 have the same syogoType and both carry an event number. They differ in bgId,
  // 20012 against 30012, and it is the event panel that opens here.
  event.SetData(11, 0);
  starred.SetData(14, 80);
  ASSERT_TRUE(SettleUntil([&] { return event.setting && starred.setting; }));
  EXPECT_TRUE(event.eventNumber.goPanel->activeSelf());
  EXPECT_FALSE(event.eventGPNumber.goPanel->activeSelf());
  EXPECT_EQ(event.eventNumber.imgNumber->value(), 3);

  SyougouManager& manager = SyougouManager::Ensure();
  EXPECT_TRUE(starred.goStars->activeSelf());
  EXPECT_FALSE(starred.eventNumber.goPanel->activeSelf());
  EXPECT_EQ(starred.paradiseStars[0]->sprite(), manager.spStars[2]);
  EXPECT_EQ(starred.paradiseStars[1]->sprite(), manager.spStars[1]);
  // The five stars in a row centred under the plate, each 24 wide, 26 apart.
  const engine::Rect row = engine::GetScreenRect(*starred.goStars);
  // The row is 130 design units wide, five stars at 26 apart, so this is the number of screen
  // pixels per unit. Measuring in it keeps the checks free of the canvas scale: star 0 is expected
  // at -52 units and star 2 at 0.
  const float unit = row.width / 130;
  for (std::size_t i = 0; i < starred.paradiseStars.size(); ++i) {
    const engine::Rect star = engine::GetScreenRect(starred.paradiseStars[i]->node());
    EXPECT_NEAR(star.width, 24 * unit, 0.01f) << i;
    EXPECT_NEAR(star.center().x - row.center().x, (static_cast<float>(i) - 2) * 26 * unit, 0.01f)
        << i;
    EXPECT_NEAR(star.center().y, row.center().y, 0.01f) << i;
  }

  // Bound again to a plain title: stars and numbers go.
  starred.SetData(1, 0);
  event.SetData(1, 0);
  ASSERT_TRUE(SettleUntil([&] { return event.setting && starred.setting; }));
  EXPECT_FALSE(starred.goStars->activeSelf());
  EXPECT_FALSE(event.eventNumber.goPanel->activeSelf());
}

TEST_F(SyougouPlatesTest, TwoPlatesSetInOneFrameStartOneStyleLoad) {
  SyougouUI& a = Plate("a");
  SyougouUI& b = Plate("b");
  // Both plates ask before a frame has run, so neither finds the styles loaded. The single step
  // that follows leaves the load still in the store's list, where it can be examined.
  a.SetData(1, 0);
  b.SetData(14, 30);
  frames.Step();
  auto it = store->loading.find("iconsyougou");
  ASSERT_NE(it, store->loading.end());
  EXPECT_EQ(it->second.referencedCount, 0);  // one load, nobody else waiting on it
  ASSERT_TRUE(SettleUntil([&] { return a.setting && b.setting; }));
  EXPECT_TRUE(SyougouManager::Instance()->scriptable);
}

TEST_F(SyougouPlatesTest, WithoutDownloadsTheNamesAreDrawnPlainly) {
  GameData::Instance().enableDownloadBundle = false;
  SyougouUI& p = Plate("plain");
  SyougouUI& missing = Plate("missing");
  p.SetData(13, 7);
  missing.SetData(404, 0);  // not in the table: stays waiting
  ASSERT_TRUE(SettleUntil([&] { return p.goSyougouText->activeSelf(); }, 10));
  EXPECT_EQ(p.txtSyougou->text, "グランプリ挑戦者");
  EXPECT_EQ(p.txtSyougou->color(), engine::Color::white());  // no colours
  EXPECT_FALSE(p.imgSyougouBg->node().activeSelf());         // no picture
  EXPECT_FALSE(p.eventGPNumber.goPanel->activeSelf());
  // Not one request went out, so the plain name came from the master table alone.
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(missing.setting);
  EXPECT_FALSE(missing.goSyougouText->activeSelf());
}

TEST_F(SyougouPlatesTest, TitleNamesAreShownAsWritten) {
  SyougouUI& p = Plate();
  p.SetData(20, 0);  // no style for its background: name and picture only
  ASSERT_TRUE(SettleUntil([&] { return p.setting; }));
  // With rich text on, the tags in the name would be taken as markup and vanish from the plate.
  EXPECT_FALSE(p.txtSyougou->supportRichText);
  EXPECT_EQ(p.txtSyougou->text, "<b>太字</b>");
  EXPECT_FALSE(p.scriptableInfo);
  EXPECT_EQ(p.txtSyougou->color(), engine::Color::white());
}

// The plate asks for A's picture, which is still loading, and is bound to B
// (picture cached) before it comes: A's answer is dropped.
TEST_F(SyougouPlatesTest, ALatePictureForAnEarlierTitleIsDropped) {
  ImageLoder& images = ImageLoder::Ensure();
  // The entry is put in by hand and has no real load behind it, so the picture for title 11
  // arrives exactly when the test calls OnLoadSprite.
  auto pendingA = std::make_shared<ImageLoder::Cache>("syougou_icon_20012");
  images.cacheList.Add(pendingA);  // a load of A's picture under way
  engine::SpritePtr pictureB;
  // Title 1 uses background 1. Loading it first means the second binding can show its picture from
  // the cache while A is still pending.
  SyougouManager::Ensure().GetSyougouIcon(1, [&](engine::SpritePtr sp) { pictureB = sp; });
  ASSERT_TRUE(SettleUntil([&] { return pictureB != nullptr; }));

  SyougouUI& p = Plate();
  p.SetData(11, 0);
  // A plate counts as set before its picture has come: the next check finds it still waiting on A.
  ASSERT_TRUE(SettleUntil([&] { return p.setting; }));
  ASSERT_EQ(pendingA->onLoadList.size(), 1u);  // the plate waits for A
  p.SetData(1, 0);
  ASSERT_TRUE(SettleUntil([&] { return p.setting; }));
  EXPECT_EQ(Picture(p), "syougou_icon_1");
  // The late sprite borrows B's texture but has its own name, so Picture() would show the mistake
  // if the plate accepted it.
  pendingA->OnLoadSprite(pictureB ? engine::Sprite::Create(pictureB->texture, "late A") : nullptr);
  EXPECT_EQ(Picture(p), "syougou_icon_1");
  EXPECT_EQ(p.txtSyougou->text, "かけだしプレイヤー");
}

TEST_F(SyougouPlatesTest, TheWorldPlateColoursBothTextsAndShowsItsStars) {
  SyougouSprite& p = engine::Instantiate(SyougouSpriteTemplate());
  EXPECT_FALSE(p.goStars->activeSelf());
  EXPECT_FALSE(p.eventNumber.goPanel->activeSelf());
  EXPECT_FALSE(p.eventGPNumber.goPanel->activeSelf());
  // 321 is past the last step, so all five stars are grade 6. The background number 5 is used as
  // it stands, without a grade added.
  p.SetData(14, 321);
  ASSERT_TRUE(SettleUntil([&] { return p.imgSyougouBg->node().activeSelf(); }));
  EXPECT_EQ(p.imgSyougouBg->sprite->name, "syougou_icon_5");
  EXPECT_EQ(p.txtSyougou->text, "連勝の輝き");
  // The world plate draws its shadow as a second text, so both must carry the name, and the shadow
  // text takes colShadow.
  EXPECT_EQ(p.txtShadowSyougou->text, "連勝の輝き");
  auto styles = Styles();
  ASSERT_TRUE(styles);
  const auto* style = styles->Find(5);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(p.txtSyougou->color, style->colText);
  EXPECT_EQ(p.txtShadowSyougou->color, style->colShadow);
  EXPECT_TRUE(p.goStars->activeSelf());
  for (auto* star : p.paradiseStars)
    EXPECT_EQ(star->sprite, SyougouManager::Instance()->spStars[6]);

  p.SetData(13, 20);  // graded, grand prix: picture 30016 and the number
  // The plate is already active with the previous picture, so the wait is for the new sprite's
  // name: a count of 20 is grade 4, and 30012 + 4 = 30016.
  ASSERT_TRUE(SettleUntil([&] { return p.imgSyougouBg->sprite->name == "syougou_icon_30016"; }));
  EXPECT_TRUE(p.eventGPNumber.goPanel->activeSelf());
  EXPECT_EQ(p.eventGPNumber.imgNumber->value(), 7);
}

TEST(ScriptableSyougouTest, ParsesColoursAndLeavesOutBadEntries) {
  auto s = ScriptableSyougou::Parse(std::string_view(R"({"lstInfo": [
    {"id": 1, "colText": "#FF000080", "colShadow": "#00FF00"},
    {"id": 2, "colText": "red", "colShadow": "#000000"},
    {"colText": "#FFFFFF", "colShadow": "#000000"}]})"));
  ASSERT_TRUE(s);
  // Entry 2 fails on a colour that is not in hex form and the last on its missing id, and neither
  // spoils the rest. Two more hex digits give the alpha, 80 being 128; without them it is 255. A
  // root that is not an object gives null.
  ASSERT_EQ(s->lstInfo.size(), 1u);
  EXPECT_EQ(s->lstInfo[0].colText, engine::Color::FromRGBA8(255, 0, 0, 128));
  EXPECT_EQ(s->lstInfo[0].colShadow, engine::Color::FromRGBA8(0, 255, 0, 255));
  EXPECT_FALSE(ScriptableSyougou::Parse(std::string_view("[1, 2]")));
  EXPECT_FALSE(ScriptableSyougou::Parse(std::string_view("not json")));
}

}  // namespace
