// The in-game checker scene: the nine cut-ins by code, the entrance effect
// (its timing, plates, stop and packages), the member menu and the ways
// out, and the packages given back when the scene is left.

#include "checker/in/CheckerDaifugoScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "checker/CheckerInFixture.h"
#include "checker/in/CheckerFxIntroHonnin.h"
#include "checker/in/CheckerInGameDaifugoMenu.h"
#include "checker/in/CheckerNavigationView.h"
#include "checker/in/HonninData.h"
#include "engine/audio/AudioChannel.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Image.h"
#include "ingame/views/FxCutinItem.h"
#include "ingame/views/FxView.h"
#include "services/image/ImageLoder.h"

namespace {

using mallowfen::daifugo::FxCutinItem;
using mallowfen::daifugo::FxView;
using namespace mallowfen::daifugo::InGameChecker;

const std::string kScene = "Canvas/CheckerIn/";
const std::string kMenu = kScene + "CheckerInGameDaifugoMenu/";
const std::string kFx = kScene + "FxView/";

class CheckerDaifugoSceneTest : public CheckerInTest {
 protected:
  CheckerDaifugoScene& Make() {
    CheckerDaifugoScene& s = engine::Instantiate(CheckerDaifugoSceneTemplate(), canvas);
    Settle(1);  // Start: the menu makes the first member current
    return s;
  }
  std::vector<CheckerFxIntroHonnin*> Effects(CheckerDaifugoScene& s) {
    std::vector<CheckerFxIntroHonnin*> found;
    engine::Node& node = *s.popup_node;
    for (std::size_t i = 0; i < node.childCount(); ++i)
      if (engine::Node* child = node.GetChild(i); child && !child->destroying())
        if (auto* fx = child->GetComponent<CheckerFxIntroHonnin>()) found.push_back(fx);
    return found;
  }
  static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    const engine::Image* img = image.get();
    if (!img || !img->node().activeSelf() || !img->sprite()) return "";
    return img->sprite()->name;
  }
  engine::AudioChannel* ChannelOf(const AudioClipInfoPtr& voice) {
    for (engine::AudioChannel* c : audio->seSources)
      if (voice && voice->audioClip && c->clip() == voice->audioClip) return c;
    return nullptr;
  }
  // The packages an entrance of member 1 and the first member's cut-ins and
  // guide pictures load, all on the device; member 4's entrance package is
  // listed but has to be fetched.
  void CacheMemberOne() {
    UseList({"fxhonnin1", "fxhonnin4", "fxhonnin_team", "fxmember1", "guidemember1"});
    for (const char* name : {"fxhonnin1", "fxhonnin_team", "fxmember1", "guidemember1"})
      Cache(name, Package(name));
  }
};

// Entering the scene frees the pictures the previous scene left in the
// image cache.
TEST_F(CheckerDaifugoSceneTest, EnteringEmptiesTheImageCache) {
  ImageLoder& loader = ImageLoder::Ensure();
  loader.cacheList.Add(std::make_shared<ImageLoder::Cache>("card_middle_1001"));
  ASSERT_EQ(loader.cacheList.size(), 1u);
  Make();
  EXPECT_EQ(loader.cacheList.size(), 0u);
}

// Each code plays its cut-in, waits its time and clears the view; any other
// code plays only the button sound.
TEST_F(CheckerDaifugoSceneTest, EachCodePlaysItsCutinAndClearsAfterItsTime) {
  CheckerDaifugoScene& s = Make();
  const char* cutins[] = {"cutinRevolution",    "cutinRevoReturn", "cutinHachigiri",
                          "cutinSupesanKaeshi", "cutinShibari",    "cutinGekisiba",
                          "cutinKaidan",        "cutinHansoku",    "cutinMiyako"};
  const char* calls[] = {"ShowCutinKakumei",       "ShowCutinRevoReturn", "ShowCutinHachigiri",
                         "ShowCutinSupesanKaeshi", "ShowCutinShibari",    "ShowCutinGekishiba",
                         "ShowCutinKaidan",        "ShowCutinHansoku",    "ShowCutinMiyako"};
  for (int code = 0; code < 9; ++code) {
    const std::string cutin = kFx + cutins[code];
    const float wait = ui.Find(cutin)->GetComponent<FxCutinItem>()->waitTime;
    QuietSounds();
    ASSERT_TRUE(ui.Tap(kMenu + "btnCutin" + std::to_string(code))) << code;
    EXPECT_TRUE(audio->seButton.IsPlaying()) << code;
    EXPECT_EQ(s.fxView->calls.back(), calls[code]);
    EXPECT_TRUE(ui.IsActive(cutin)) << code;
    Seconds(wait - 0.1f);
    EXPECT_TRUE(ui.IsActive(cutin)) << code;
    Seconds(0.2f);
    EXPECT_FALSE(ui.IsActive(cutin)) << code;
  }
  for (int code : {9, -1}) {
    const std::size_t notes = s.fxView->calls.size();
    const int clears = s.fxView->clears;
    QuietSounds();
    s.checkerInGameDaifugogMenu->OnCutin(code);
    EXPECT_TRUE(audio->seButton.IsPlaying()) << code;
    Seconds(2);
    EXPECT_EQ(s.fxView->calls.size(), notes) << code;
    EXPECT_EQ(s.fxView->clears, clears) << code;
  }
}

// Previews do not stop one another: the first one's end clears the second
// one early.
TEST_F(CheckerDaifugoSceneTest, TheFirstCutinsEndClearsASecondOneEarly) {
  CheckerDaifugoScene& s = Make();
  s.ShowCutIn(0);  // 1.6 s
  Seconds(1.0f);
  s.ShowCutIn(2);  // 1.2 s of its own
  EXPECT_TRUE(ui.IsActive(kFx + "cutinHachigiri"));
  Seconds(0.7f);
  EXPECT_FALSE(ui.IsActive(kFx + "cutinRevolution"));
  EXPECT_FALSE(ui.IsActive(kFx + "cutinHachigiri"));
}

// A cut-in the view lacks lasts 0 s: cleared at once.
TEST_F(CheckerDaifugoSceneTest, AMissingCutinClearsAtOnce) {
  CheckerDaifugoScene& s = Make();
  s.fxView->cutinKaidan.reset();
  const int clears = s.fxView->clears;
  s.ShowCutIn(6);
  EXPECT_EQ(s.fxView->clears, clears + 1);
}

// Counted from the moment both packages are ready: shown at 0.5 s, the
// voice from 0.6 s, hidden and gone at 5.5 s; the member's package goes
// back at the end, the team plates stay with the scene.
TEST_F(CheckerDaifugoSceneTest, TheEntranceShowsAtHalfASecondSpeaksAndEndsAtFiveAndAHalf) {
  CacheMemberOne();
  CheckerDaifugoScene& s = Make();
  ASSERT_TRUE(ui.Tap(kMenu + "btnHonnin"));
  std::vector<CheckerFxIntroHonnin*> fx = Effects(s);
  ASSERT_EQ(fx.size(), 1u);
  engine::Ref<CheckerFxIntroHonnin> effect(fx[0]);
  EXPECT_FALSE(effect->node().activeSelf());
  ASSERT_TRUE(Until([&] { return effect->honninData->loadingCnt == 0; }));
  Settle(1);
  const AudioClipInfoPtr voice = effect->honninData->voice;
  ASSERT_NE(ChannelOf(voice), nullptr);
  Seconds(0.45f);
  EXPECT_FALSE(effect->node().activeSelf());
  Seconds(0.1f);  // 0.55 s
  EXPECT_TRUE(effect->node().activeSelf());
  EXPECT_EQ(SpriteOf(effect->member), "fx_honnin_member_1");
  EXPECT_EQ(SpriteOf(effect->member_ef), "fx_honnin_member_ef_1");
  EXPECT_EQ(SpriteOf(effect->member_name), "fx_honnin_tx_1");
  EXPECT_EQ(SpriteOf(effect->team), "fx_honnin_tx_team_Sorrel");
  EXPECT_EQ(ChannelOf(voice)->timeSamples(), 0);
  Seconds(0.1f);  // 0.65 s
  ASSERT_NE(ChannelOf(voice), nullptr);
  EXPECT_GT(ChannelOf(voice)->timeSamples(), 0);
  EXPECT_EQ(Count("fxhonnin1"), 1);
  Seconds(4.8f);  // 5.45 s
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->node().activeSelf());
  Seconds(0.1f);  // 5.55 s
  EXPECT_FALSE(effect);
  EXPECT_EQ(Count("fxhonnin1"), -1000);
  EXPECT_EQ(Count("fxhonnin_team"), 1);
}

// Two presses: two effects with their own loads and their own 5 s; the
// team plates' package is held once whatever the number of presses.
TEST_F(CheckerDaifugoSceneTest, TwoEntrancesKeepTheirOwnPackagesAndOneTeamReference) {
  CacheMemberOne();
  CheckerDaifugoScene& s = Make();
  s.ShowHonnin(1);
  Seconds(1);
  s.ShowHonnin(1);
  ASSERT_EQ(Effects(s).size(), 2u);
  engine::Ref<CheckerFxIntroHonnin> first(Effects(s)[0]);
  engine::Ref<CheckerFxIntroHonnin> second(Effects(s)[1]);
  ASSERT_TRUE(Until([&] { return second->honninData->loadingCnt == 0; }));
  EXPECT_EQ(Count("fxhonnin1"), 2);
  EXPECT_EQ(Count("fxhonnin_team"), 1);
  ASSERT_TRUE(Until([&] { return !first; }));
  EXPECT_TRUE(second);
  EXPECT_EQ(Count("fxhonnin1"), 1);
  ASSERT_TRUE(Until([&] { return !second; }));
  EXPECT_EQ(Count("fxhonnin1"), -1000);
  EXPECT_EQ(Count("fxhonnin_team"), 1);
}

// Another member made current while an entrance plays leaves the entrance
// as it was; the stop control ends it at once and gives its package back.
TEST_F(CheckerDaifugoSceneTest, AMemberChangeLeavesTheEntranceAndStopEndsItAtOnce) {
  CacheMemberOne();
  CheckerDaifugoScene& s = Make();
  s.ShowHonnin(1);
  engine::Ref<CheckerFxIntroHonnin> effect(Effects(s)[0]);
  ASSERT_TRUE(Until([&] { return effect->node().activeSelf(); }));
  s.checkerInGameDaifugogMenu->ddMember->SetValue(1);  // member 4
  Settle(2);
  EXPECT_EQ(s.fxView->memberId, 4);
  ASSERT_TRUE(effect);
  EXPECT_EQ(SpriteOf(effect->member), "fx_honnin_member_1");
  EXPECT_EQ(Count("fxhonnin1"), 1);
  ASSERT_TRUE(ui.Tap(kScene + "popup_node/CheckerFxIntroHonnin/btnStop"));
  EXPECT_EQ(Count("fxhonnin1"), -1000);
  Settle(1);
  EXPECT_FALSE(effect);
  EXPECT_EQ(Count("fxhonnin_team"), 1);
}

// The plate by team code: 2, 3 and 99 their own, any other the first.
TEST_F(CheckerDaifugoSceneTest, ThePlateFollowsTheTeamCode) {
  CheckerFxIntroHonnin& fx = engine::Instantiate(CheckerFxIntroHonninTemplate(), canvas);
  auto plate = [](const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
  };
  struct Case {
    int team;
    const char* plate;
  } cases[] = {{1, "p1"}, {2, "p2"}, {3, "p3"}, {99, "p4"}, {0, "p1"}, {7, "p1"}};
  for (const Case& c : cases) {
    fx.Show(nullptr, nullptr, nullptr, c.team, nullptr, plate("p1"), plate("p2"), plate("p3"),
            plate("p4"));
    EXPECT_EQ(SpriteOf(fx.team), c.plate) << c.team;
    EXPECT_EQ(SpriteOf(fx.member), "") << c.team;
  }
  // No plate for the code: the plate's object hides.
  fx.Show(nullptr, nullptr, nullptr, 2, nullptr, plate("p1"), nullptr, nullptr, nullptr);
  EXPECT_FALSE(fx.team->node().activeSelf());
}

// The team codes come from the member table; a member it lacks has 0.
TEST_F(CheckerDaifugoSceneTest, TheTeamComesFromTheMemberTable) {
  struct Case {
    int member;
    int team;
  } cases[] = {{1, 1}, {4, 2}, {7, 3}, {10, 99}, {20, 0}, {21, 7}, {999, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(HonninData(c.member, {}).teamType, c.team) << c.member;
}

// Without package downloads the entrance still shows after 0.5 s, without
// pictures or plate, and ends after its 5 s.
TEST_F(CheckerDaifugoSceneTest, WithoutDownloadsTheEntranceShowsEmpty) {
  GameData::Instance().enableDownloadBundle = false;
  CheckerDaifugoScene& s = Make();
  s.ShowHonnin(1);
  engine::Ref<CheckerFxIntroHonnin> effect(Effects(s)[0]);
  Seconds(0.6f);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->node().activeSelf());
  EXPECT_EQ(SpriteOf(effect->member), "");
  EXPECT_FALSE(effect->team->node().activeSelf());
  Seconds(5);
  EXPECT_FALSE(effect);
  EXPECT_TRUE(requests.empty());
}

// No effect template: nothing is shown and what the loads brought goes back.
TEST_F(CheckerDaifugoSceneTest, WithoutATemplateNothingShowsAndThePackagesGoBack) {
  CacheMemberOne();
  CheckerDaifugoScene& s = Make();
  Settle(10);
  s.prefabCheckerFxIntroHonnin = {};
  s.ShowHonnin(1);
  EXPECT_TRUE(Effects(s).empty());
  Settle(30);
  EXPECT_EQ(Count("fxhonnin1"), -1000);
  EXPECT_EQ(Count("fxhonnin_team"), 1);  // held by the scene, once
  s.node().DestroyImmediate();
  EXPECT_EQ(Count("fxhonnin_team"), -1000);
}

// Leaving the scene gives back every package it held: the cut-in pictures,
// the guide pictures, the entrances' member packages and the team plates,
// and one still on its way when it comes.
TEST_F(CheckerDaifugoSceneTest, LeavingGivesEveryPackageBackLateOnesToo) {
  CacheMemberOne();
  CheckerDaifugoScene& s = Make();
  s.ShowHonnin(1);
  engine::Ref<CheckerFxIntroHonnin> effect(Effects(s)[0]);
  ASSERT_TRUE(Until([&] { return effect->node().activeSelf(); }));
  EXPECT_EQ(Count("fxmember1"), 1);
  EXPECT_EQ(Count("guidemember1"), 1);
  EXPECT_EQ(Count("fxhonnin1"), 1);
  EXPECT_EQ(Count("fxhonnin_team"), 1);
  // A second entrance whose member package is still being fetched.
  const std::string late = "fxhonnin4";
  Serve(late);
  s.ShowHonnin(4);
  s.node().DestroyImmediate();
  ASSERT_TRUE(Until(
      [&] { return Registered(late) && store->downloading.empty() && store->loading.empty(); }));
  EXPECT_EQ(Requests(late), 1);
  Settle(10);
  for (const char* name : {"fxhonnin1", "fxhonnin4", "fxhonnin_team", "fxmember1", "guidemember1"})
    EXPECT_EQ(Count(name), -1000) << name;
}

// The menu lists the members who have not graduated as "{id}_{name}" and
// makes the first current: its cut-in pictures, its guide at No 1.
TEST_F(CheckerDaifugoSceneTest, TheMenuListsMembersNotGraduatedAndMakesTheFirstCurrent) {
  CheckerDaifugoScene& s = Make();
  CheckerInGameDaifugoMenu& menu = *s.checkerInGameDaifugogMenu;
  std::vector<std::string> labels;
  for (const auto& o : menu.ddMember->options)
    labels.push_back(o.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"1_メンバー1", "4_メンバー4", "7_メンバー7",
                                              "10_メンバー10", "20_メンバー20", "21_メンバー21"}));
  EXPECT_EQ(s.fxView->memberId, 1);
  EXPECT_EQ(s.navigationView->memberId, 1);
  EXPECT_EQ(ui.TextOf(kScene + "CheckerNavigationView/serifWindow/text_guide"),
            "【ガイド画像No 1】");
  ASSERT_TRUE(ui.Tap(kMenu + "btnNextMember"));
  EXPECT_EQ(s.fxView->memberId, 4);
  EXPECT_EQ(s.navigationView->memberId, 4);
  EXPECT_EQ(menu.selectMember->memberId, 4);
}

// Previous on the first member and next on the last change nothing but
// still sound; values outside the options are ignored.
TEST_F(CheckerDaifugoSceneTest, PreviousAndNextStopAtTheEndsAndValuesAreChecked) {
  CheckerDaifugoScene& s = Make();
  CheckerInGameDaifugoMenu& menu = *s.checkerInGameDaifugogMenu;
  QuietSounds();
  ASSERT_TRUE(ui.Tap(kMenu + "btnPrevMember"));
  EXPECT_TRUE(audio->seButton.IsPlaying());
  EXPECT_EQ(menu.ddMember->value(), 0);
  EXPECT_EQ(s.fxView->memberId, 1);
  menu.ddMember->SetValue(5);
  EXPECT_EQ(s.fxView->memberId, 21);
  QuietSounds();
  ASSERT_TRUE(ui.Tap(kMenu + "btnNextMember"));
  EXPECT_TRUE(audio->seButton.IsPlaying());
  EXPECT_EQ(menu.ddMember->value(), 5);
  for (int value : {-1, 6, 100}) {
    menu.OnChangeMember(value);
    EXPECT_EQ(s.fxView->memberId, 21) << value;
  }
}

// No members: an empty dropdown, nothing current, and the entrance does
// nothing, not even its sound.
TEST_F(CheckerDaifugoSceneTest, WithoutMembersTheEntranceDoesNothing) {
  SetMembers({{13, 1, true}});
  CheckerDaifugoScene& s = Make();
  EXPECT_TRUE(s.checkerInGameDaifugogMenu->ddMember->options.empty());
  EXPECT_EQ(s.checkerInGameDaifugogMenu->selectMember, nullptr);
  QuietSounds();
  ASSERT_TRUE(ui.Tap(kMenu + "btnHonnin"));
  EXPECT_FALSE(audio->seButton.IsPlaying());
  EXPECT_TRUE(Effects(s).empty());
}

// The title button stops the music and asks the menu scene for the title.
TEST_F(CheckerDaifugoSceneTest, TheTitleStopsTheMusicAndAsksForTheTitleTab) {
  Make();
  audio->PlayBGM("BGM_01", false);
  ASSERT_NE(audio->currentBGM, nullptr);
  ASSERT_TRUE(ui.Tap(kMenu + "btnTitle"));
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::TITLE);
  EXPECT_EQ(audio->currentBGM, nullptr);
}

}  // namespace
