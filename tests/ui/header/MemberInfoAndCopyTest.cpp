// The member panel's team icon, texts and intimacy block, its buttons, and
// the copy buttons with the clipboard.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "platform/Clipboard.h"
#include "services/image/ImageLoder.h"
#include "support/RecordingClipboard.h"
#include "ui/PopupFixture.h"
#include "ui/dev/GalleryKit.h"
#include "ui/header/Common_MemberInfo.h"
#include "ui/header/CopyClipboard.h"
#include "ui/number/ImageNumber.h"

namespace {

// The sprite name is what tells these 4x4 white pictures apart, so the tests compare names rather
// than pixels.
engine::SpritePtr Pic(const std::string& name) {
  return ui::dev::kit::Picture(name, 4, 4, [](int, int) { return engine::Color::white(); });
}

// Each call builds a fresh record, so a test may alter its member without touching another's. The
// id is 4 for every team type; tests that need another id overwrite it afterwards.
std::shared_ptr<MstIdolMember> Member(int teamType) {
  auto m = std::make_shared<MstIdolMember>();
  m->memberId = 4;
  m->memberName = "秋山 りん";
  m->nickname = "りんりん";
  m->teamType = teamType;
  m->birthDay = "10月3日";
  m->bloodType = "O型";
  m->hometown = "架空市";
  return m;
}

// The values go in unchecked, which lets the tests pass a zero or negative maximum and experience
// outside the level's range.
std::shared_ptr<Intimacy> Intimacy_(int level, int exp, int maxExp) {
  auto i = std::make_shared<Intimacy>();
  i->level = level;
  i->exp = exp;
  i->maxExp = maxExp;
  return i;
}

// One panel serves a whole test and is often bound several times, so each binding must also undo
// whatever the one before it left on show.
class MemberInfoTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    panel = &engine::Instantiate(Common_MemberInfoTemplate(), *canvas);
    // The order matters: team types 1, 2 and 3 take the first three entries and type 99 takes the
    // fourth. Swapping two entries here would break the icon tests.
    panel->spTeams = {{Pic("team1")}, {Pic("team2")}, {Pic("team3")}, {Pic("trainee")}};
  }
  Common_MemberInfo* panel = nullptr;
};

TEST_F(MemberInfoTest, TheTeamIconIsThatOfTheTeamAndNoneOutsideTheFour) {
  struct Case {
    int team;
    const char* icon;  // nullptr: hidden
  };
  // The hidden cases sit next to the valid ones: 0 and 4 around the teams, 98 and 100 around 99,
  // plus a negative. A range check that is off by one, or a plain index of team - 1, would fail on
  // one of them.
  for (const Case& c :
       {Case{1, "team1"}, Case{2, "team2"}, Case{3, "team3"}, Case{99, "trainee"}, Case{0, nullptr},
        Case{4, nullptr}, Case{98, nullptr}, Case{-1, nullptr}, Case{100, nullptr}}) {
    panel->SetMemberInfoData(Member(c.team), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(panel->imgTeamIcon->node().activeSelf(), c.icon != nullptr) << c.team;
    // A hidden icon's sprite is left unchecked; only its node has to be off.
    if (c.icon) {
      EXPECT_EQ(panel->imgTeamIcon->sprite()->name, c.icon) << c.team;
    }
  }
}

TEST_F(MemberInfoTest, TextsTakeTheMembersValuesInTheirColour) {
  panel->SetMemberInfoData(Member(2), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(panel->txtName->text, "秋山 りん");
  EXPECT_EQ(panel->txtNickName->text, "りんりん");
  EXPECT_EQ(panel->txtBirthDay->text, "10月3日");
  EXPECT_EQ(panel->txtBloodType->text, "O型");
  EXPECT_EQ(panel->txtBirthPlace->text, "架空市");
  EXPECT_EQ(panel->txtBirthPlaceHeader->color(), Common_MemberInfo::normalColor);
  // The constant is pinned to its channel values, 32, 81 and 76 out of 255, so a change to the
  // colour has to be made here as well.
  EXPECT_EQ(Common_MemberInfo::normalColor,
            engine::Color(32 / 255.0f, 81 / 255.0f, 76 / 255.0f, 1));
  // Init runs on a panel that has just been filled, so text or an icon surviving from the binding
  // would show up in the checks below.
  panel->Init();
  EXPECT_EQ(panel->txtName->text, "");
  EXPECT_EQ(panel->txtBirthPlace->text, "");
  EXPECT_FALSE(panel->imgTeamIcon->node().activeSelf());
  EXPECT_FALSE(panel->imgMemberPhot->node().activeSelf());
  EXPECT_FALSE(panel->intimacy.goIntimacyParent->activeSelf());
}

TEST_F(MemberInfoTest, TheIntimacyBlockShowsLevelBarAndExperienceStillNeeded) {
  struct Case {
    std::shared_ptr<Intimacy> intimacy;
    long long level;
    float bar;
    const char* exp;
    bool shown;
  };
  // The bar is exp / maxExp held between 0 and 1, and the text is maxExp - exp held at zero or
  // more. So 30 of 120 gives 0.25 and 90, 150 of 100 gives a full bar and 0, and -20 of 100 gives
  // an empty bar and 120. A maximum of zero or less gives 0 for both. Without a record the block
  // is hidden, yet its level and text are still set to 1 and "1 Exp".
  for (const Case& c :
       {Case{nullptr, 1, 0, "1 Exp", false}, Case{Intimacy_(7, 30, 120), 7, 0.25f, "90 Exp", true},
        Case{Intimacy_(3, 0, 0), 3, 0, "0 Exp", true},      // nothing to fill
        Case{Intimacy_(3, 5, -10), 3, 0, "0 Exp", true},    // nonsense maximum
        Case{Intimacy_(4, 150, 100), 4, 1, "0 Exp", true},  // past the level
        Case{Intimacy_(4, -20, 100), 4, 0, "120 Exp", true}}) {
    panel->SetMemberInfoData(Member(1), c.intimacy, nullptr, nullptr, nullptr);
    EXPECT_EQ(panel->intimacy.imgLevel->value(), c.level);
    EXPECT_FLOAT_EQ(panel->intimacy.imgExpBar->fillAmount(), c.bar) << c.exp;
    EXPECT_EQ(panel->intimacy.txtExp->text, c.exp);
    EXPECT_EQ(panel->intimacy.goIntimacyParent->activeSelf(), c.shown);
  }
}

TEST_F(MemberInfoTest, TheVoiceButtonAndTheIncentiveFollowTheirCallbacks) {
  int taps = 0, incentives = 0;
  // The three callbacks are, in order, the tap on the photo or voice, the incentive, and the
  // photo's arrival.
  panel->SetMemberInfoData(
      Member(1), Intimacy_(2, 1, 10), [&] { ++taps; }, [&] { ++incentives; }, nullptr);
  EXPECT_TRUE(panel->goVoice->activeSelf());
  panel->OnMemberTap();  // the photo (hidden here until one arrives)
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(TakeSound(), "");  // the host plays the voice
  ASSERT_TRUE(ui.Tap("Canvas/Common_MemberInfo/intimacy/btnIncentive"));
  EXPECT_EQ(incentives, 1);
  // Taking the sound also clears it, so the silence checked at the end of the test belongs to the
  // second binding alone.
  EXPECT_EQ(TakeSound(), "button");

  auto graduate = Member(1);
  graduate->isGraduate = true;
  // The voice callback is null, which hides the voice button. The incentive callback is given on
  // purpose: for a graduate it must stay uncalled, so both counters keep the value 1 from the
  // first binding.
  panel->SetMemberInfoData(
      graduate, Intimacy_(2, 1, 10), nullptr, [&] { ++incentives; }, nullptr);
  EXPECT_FALSE(panel->goVoice->activeSelf());
  panel->OnIncentive();
  panel->OnMemberTap();
  EXPECT_EQ(incentives, 1);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(TakeSound(), "");
}

TEST_F(MemberInfoTest, AGivenPhotoShowsWithoutVoiceOrIntimacy) {
  // This first binding switches the voice button and the intimacy block on, so that the next one
  // has something to switch off.
  panel->SetMemberInfoData(
      Member(2), Intimacy_(2, 1, 10), [] {}, nullptr, nullptr);
  panel->SetMemberInfoDataWithSprite(Member(99), Pic("given"));
  EXPECT_TRUE(panel->imgMemberPhot->node().activeSelf());
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "given");
  EXPECT_FALSE(panel->goVoice->activeSelf());
  EXPECT_FALSE(panel->intimacy.goIntimacyParent->activeSelf());
  EXPECT_EQ(panel->imgTeamIcon->sprite()->name, "trainee");
  EXPECT_EQ(panel->txtName->text, "秋山 りん");
}

// The photos of members 4 and 5 are still loading in the picture cache; the
// test answers them when it likes, as a slow package would.
class MemberPhotoTest : public MemberInfoTest {
 protected:
  // The entries go into the cache before any panel is bound, under the name "prof_member" plus the
  // id, so a binding finds its photo already on the way. The map shares each entry, which lets a
  // test answer it even after the cache has dropped it.
  void SetUp() override {
    MemberInfoTest::SetUp();
    for (int id : {4, 5}) {
      auto entry = std::make_shared<ImageLoder::Cache>("prof_member" + std::to_string(id));
      ImageLoder::Ensure().cacheList.Add(entry);
      loading[id] = entry;
    }
  }
  void TearDown() override {
    // The loader outlives a single test, so its entries are dropped before the base fixture is
    // torn down.
    ImageLoder::Ensure().UnloadChache();
    MemberInfoTest::TearDown();
  }
  std::shared_ptr<MstIdolMember> MemberId(int id) {
    auto m = Member(1);
    m->memberId = id;
    return m;
  }
  std::map<int, std::shared_ptr<ImageLoder::Cache>> loading;
  // Counts the calls of the arrival callback; bindings within a test share it, so it shows how
  // many answers were accepted in total.
  int loads = 0;
};

TEST_F(MemberPhotoTest, TheArrivingPhotoShowsAndCallsOnLoad) {
  panel->SetMemberInfoData(MemberId(4), nullptr, nullptr, nullptr, [this] { ++loads; });
  EXPECT_FALSE(panel->imgMemberPhot->node().activeSelf());
  // The answer reaches the panel inside this call: no frame is stepped before the checks.
  loading[4]->OnLoadSprite(Pic("photo4"));
  EXPECT_TRUE(panel->imgMemberPhot->node().activeSelf());
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "photo4");
  EXPECT_EQ(loads, 1);
}

TEST_F(MemberPhotoTest, APhotoForAnEarlierBindingIsDropped) {
  // Rebound with a given photo before member 4's arrives.
  panel->SetMemberInfoData(MemberId(4), nullptr, nullptr, nullptr, [this] { ++loads; });
  // Both bindings name member 4, so the panel cannot spot the late answer by comparing member ids;
  // it has to know which binding asked.
  panel->SetMemberInfoDataWithSprite(MemberId(4), Pic("given"));
  loading[4]->OnLoadSprite(Pic("photo4"));
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "given");
  EXPECT_EQ(loads, 0);

  // Rebound to member 5 while 4 loads: 4's late answer is not shown.
  loading[4] = std::make_shared<ImageLoder::Cache>("prof_member4");
  // The former entry has had its answer, so a fresh one is needed. The old one leaves the cache
  // first, otherwise two entries would share the name.
  ImageLoder::Ensure().UnloadChache("prof_member4");
  ImageLoder::Ensure().cacheList.Add(loading[4]);
  panel->SetMemberInfoData(MemberId(4), nullptr, nullptr, nullptr, [this] { ++loads; });
  panel->SetMemberInfoData(MemberId(5), nullptr, nullptr, nullptr, [this] { ++loads; });
  loading[5]->OnLoadSprite(Pic("photo5"));
  // Member 4 answers last on purpose: if its photo were accepted, it would replace photo5 and
  // raise the count to 2.
  loading[4]->OnLoadSprite(Pic("photo4"));
  EXPECT_EQ(panel->imgMemberPhot->sprite()->name, "photo5");
  EXPECT_EQ(loads, 1);

  // Cleared while loading: nothing comes back.
  loading[4] = std::make_shared<ImageLoder::Cache>("prof_member4");
  ImageLoder::Ensure().UnloadChache("prof_member4");
  ImageLoder::Ensure().cacheList.Add(loading[4]);
  panel->SetMemberInfoData(MemberId(4), nullptr, nullptr, nullptr, [this] { ++loads; });
  panel->Init();
  loading[4]->OnLoadSprite(Pic("photo4"));
  EXPECT_FALSE(panel->imgMemberPhot->node().activeSelf());
  // Still the 1 from member 5 above; the cleared panel's callback was not called.
  EXPECT_EQ(loads, 1);
}

class CopyClipboardTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    auto recording = std::make_unique<platform::RecordingClipboard>();
    // The raw pointer has to be taken before the move, which hands the recorder over to the
    // clipboard service and leaves the local pointer null.
    clipboard = recording.get();
    platform::Clipboard::Install(std::move(recording));
    user = std::make_shared<userData>();
    GameData::Instance()._userData = user;
    copy = &engine::Instantiate(CopyClipboardTemplate(), *canvas);
  }
  void TearDown() override {
    // The installed clipboard is global, so it is removed again before the next test runs.
    platform::Clipboard::Install(nullptr);
    PopupFixture::TearDown();
  }
  platform::RecordingClipboard* clipboard = nullptr;
  std::shared_ptr<userData> user;
  CopyClipboard* copy = nullptr;
};

TEST_F(CopyClipboardTest, TheIdAndPasswordGoToTheClipboardWithAConfirmation) {
  GameData::Instance().encryptUserId = "Q7K2M9X4A";
  user->password = "pass-8chars";
  ASSERT_TRUE(ui.Tap("Canvas/CopyClipboard/btnCopyUserId"));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_TRUE(ui.IsActive("Canvas/CopyClipboard/goAnimation"));
  ASSERT_TRUE(ui.Tap("Canvas/CopyClipboard/btnCopyPassword"));
  // Both copies are recorded in the order of the taps, and the second works while the first one's
  // confirmation is still up.
  EXPECT_EQ(clipboard->texts(), (std::vector<std::string>{"Q7K2M9X4A", "pass-8chars"}));
  // The confirmation goes away by itself within 200 frames. The lines after this bring it back and
  // close it at once with HideAnimation.
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive("Canvas/CopyClipboard/goAnimation"); }, 200));
  copy->OnCopyUserId();
  copy->HideAnimation();
  EXPECT_FALSE(ui.IsActive("Canvas/CopyClipboard/goAnimation"));
}

TEST_F(CopyClipboardTest, WithoutAnIdOrAPasswordTheButtonsDoNothingAtAll) {
  // A dash and an empty string both count as having no id. The sound and the animation are checked
  // too, so a refused tap has to be silent and invisible.
  for (const char* id : {"-", ""}) {
    GameData::Instance().encryptUserId = id;
    user->password.clear();
    ASSERT_TRUE(ui.Tap("Canvas/CopyClipboard/btnCopyUserId"));
    ASSERT_TRUE(ui.Tap("Canvas/CopyClipboard/btnCopyPassword"));
    EXPECT_EQ(TakeSound(), "") << id;
    EXPECT_FALSE(ui.IsActive("Canvas/CopyClipboard/goAnimation")) << id;
  }
  // With no user data at all, the password copy must return without reading through the null
  // pointer.
  GameData::Instance()._userData = nullptr;
  copy->OnCopyPassword();
  // No step of this test clears the recorder, so this also covers the taps in the loop.
  EXPECT_TRUE(clipboard->texts().empty());
}

}  // namespace
