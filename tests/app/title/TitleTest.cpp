#include "app/title/Title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/Client.h"
#include "app/AppScreens.h"
#include "app/Main.h"
#include "app/MenuPanelRegistry.h"
#include "app/MenuSceneBuilder.h"
#include "app/TitleScene.h"
#include "app/title/TitlePopups.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/HttpPoller.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/video/ScriptedVideoPlayer.h"
#include "foundation/TextFormat.h"
#include "home/HomeScreens.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "services/audio/AudioManager.h"
#include "social/SocialScreens.h"
#include "support/ScreenTest.h"
#include "ui/AbstractPopup.h"
#include "ui/DialogNetError.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupFixture.h"
#include "ui/PopupLayer.h"

namespace {

// The menu scene's title against a fresh reference server, on a device
// that has never started: the real popups of the chain registered, the
// legal texts fetched over the shared HTTP client.
class TitleTest : public support::ScreenTest {
 protected:
  TitleTest() { logIn = false; }

  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped()) return;
    platform::Http::Install(std::make_unique<platform::Http>(
        platform::HttpConfig{platform::OperatorConfig::Current()->caFile}));
    HttpPoller::Ensure();
    // This server has no asset files: an empty version list, unless a test
    // wants the 404.
    platform::Http::Shared().SetFaultHook(
        [this](std::string_view, std::string_view url) -> std::optional<platform::HttpFault> {
          if (!emptyAssetList || url.find("/AssetVersion.json") == std::string_view::npos)
            return std::nullopt;
          return platform::HttpFault{platform::HttpOutcome::Done, 200,
                                     R"({"time":"t1","assetBundleHashDatas":[]})", ""};
        });
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    engine::SceneManager::CreateRoot("Main").AddComponent<Main>();
    // The popups of the title's chain; the tab panels stay as they were
    // (the title needs no Home tab).
    const MenuPanelRegistry panels = MenuPanelRegistry::Shared();
    RegisterAppScreens();
    RegisterSocialScreens();
    RegisterHomeScreens();
    MenuPanelRegistry::Shared() = panels;
    scene = &canvas.AddChild("Menu").AddComponent<TitleScene>();
    BuildMenuScene(canvas, *scene);
    PopupLayer::Build(canvas);
    title = dynamic_cast<Title*>(scene->title);
    ASSERT_NE(title, nullptr);
    Main::canLogin = true;
    frames.Step();
  }

  void TearDown() override {
    platform::Http::Shared().SetFaultHook(nullptr);
    platform::Http::Install(std::make_unique<platform::Http>());
    Main::canLogin = false;
    support::ScreenTest::TearDown();
  }

  static std::string P(const std::string& rest) { return "Canvas/MenuPopup/" + rest; }

  // Until `path` shows, and two frames more: the busy indicator's overlay
  // goes a frame after the indicator is withdrawn.
  bool WaitFor(const std::string& path, int frames = 1200) {
    const bool shown = ui.StepUntil([&] { return ui.IsActive(path); }, frames);
    ui.Step(2);
    return shown;
  }
  bool WaitInteractable(const std::string& path, int frames = 1200) {
    return ui.StepUntil([&] { return ui.IsInteractable(path); }, frames);
  }

  MenuPopup* manager() { return MenuPopup::Instance(); }

  // The first steps of a new player up to the name entry.
  void ConsentToBoth() {
    ASSERT_TRUE(WaitFor(P("Riyoukiyaku/termsViewConsent")));

    ASSERT_TRUE(ui.Tap(P("Riyoukiyaku/btnConsent")));
    ASSERT_TRUE(WaitFor(P("PrivacyPolicy/termsViewConsent")));
    ASSERT_TRUE(ui.Tap(P("PrivacyPolicy/btnConsent")));
    ASSERT_TRUE(WaitFor(P("PlayerNameInput/btnOk")));
  }

  void TypeName(const std::string& name) {
    ASSERT_TRUE(ui.Tap(P("PlayerNameInput/input")));
    ui.Type(name);
    ui.Step(2);
  }

  std::string ErrorText(int code) { return mallowfen::Format(ConstLanguage::titleError, code); }

  TitleScene* scene = nullptr;
  Title* title = nullptr;
  bool emptyAssetList = true;
};

TEST_F(TitleTest, FirstStartRunsTheWholeChainToTheFirstDraw) {
  EXPECT_FALSE(ui.IsActive("Canvas/Panels/Title/title_btn_group/goUserId"));
  EXPECT_FALSE(ui.IsActive("Canvas/Panels/Title/title_btn_group/btnAccountClear"));
  EXPECT_EQ(ui.TextOf("Canvas/Panels/Title/text_app_ver"),
            "Ver : " + GameData::Instance().appVer());

  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ConsentToBoth();
  EXPECT_EQ(api.Count("createDeviceKey"), 1);
  EXPECT_EQ(api.Count("createUser"), 0);
  TypeName(" <b>A</b> ");
  ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
  ASSERT_TRUE(WaitFor(P("OshimenSelect/btnSelect"), 2400));
  // The name goes out as typed, markup and spaces included.
  EXPECT_NE(api.Keys("createUser").find(R"("playerName":" <b>A</b> ")"), std::string::npos)
      << api.Keys("createUser");
  EXPECT_EQ(api.Count("login"), 1);
  EXPECT_FALSE(title->isDuringLoggoin);

  ASSERT_TRUE(ui.Tap(
      P("OshimenSelect/content/item0/OshimenItemGroup/itemParent/item0/OshimenItem/btnTile")));
  ASSERT_TRUE(WaitInteractable(P("OshimenSelect/btnSelect")));
  ASSERT_TRUE(ui.Tap(P("OshimenSelect/btnSelect")));
  ASSERT_TRUE(WaitFor(P("Prologue/btn_start"), 2400));
  EXPECT_EQ(api.Count("selectOshiMember"), 1);
  EXPECT_EQ(api.Count("gacha"), 0);
  ASSERT_TRUE(WaitInteractable(P("Prologue/btn_start"), 60 * 40));
  ASSERT_TRUE(ui.Tap(P("Prologue/btn_start")));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("gacha") == 1; }, 1200));
  ASSERT_TRUE(
      ui.StepUntil([&] { return GameData::Instance().selectScene == TitleSceneIds::NONE; }, 1200));
  EXPECT_EQ(api.Keys("gacha"), R"("gachaId":2,"memberId":0)");
}

// The login follows the new user after a second, and the changed master
// groups are asked for a fifth of a second apart.
TEST_F(TitleTest, TheLoginWaitsASecondAndMasterGroupsComeAFifthOfASecondApart) {
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ConsentToBoth();
  TypeName("テスト");
  ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
  // When each request first shows in the server's log, in game time.
  auto whenSent = [&](const std::string& command, int count) {
    EXPECT_TRUE(ui.StepUntil([&] { return api.Count(command) >= count; }, 2400)) << command;
    return engine::Time::time();
  };
  const float user = whenSent("createUser", 1);
  const float login = whenSent("login", 1);
  EXPECT_GE(login - user, 1.0f);
  const float first = whenSent("getMasterData", 1);
  const float second = whenSent("getMasterData", 2);  // this server changes two groups
  EXPECT_GE(second - first, 0.2f);
}

// Every changed master group is fetched, then the event rewards the server
// asks for, before the asset update.
TEST_F(TitleTest, MasterGroupsThenEventRewardsBeforeTheUpdate) {
  api.Amend("login", R"({"needDistEventReward":true})");
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ConsentToBoth();
  TypeName("テスト");
  ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
  ASSERT_TRUE(WaitFor(P("OshimenSelect/btnSelect"), 2400))
      << ui.TextOf(P("DialogNetError/msg")) << ui.TextOf(P("DialogOK/text_body"))
      << api.Count("getMasterData") << api.Count("distEventReward");
  EXPECT_GE(api.Count("getMasterData"), 2);  // this server changes two groups
  EXPECT_EQ(api.Count("distEventReward"), 1);
  EXPECT_FALSE(GameData::Instance().needDistEventReward);
}

TEST_F(TitleTest, ATapWhileALoginMayNotStartDoesNothing) {
  Main::canLogin = false;
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ui.Step(60);
  EXPECT_EQ(api.Count("createDeviceKey"), 0);
  EXPECT_FALSE(title->isDuringLoggoin);
}

TEST_F(TitleTest, DisagreeingReturnsToTheWaitingTitle) {
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ASSERT_TRUE(WaitFor(P("Riyoukiyaku/termsViewConsent")));
  EXPECT_FALSE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
  ASSERT_TRUE(ui.Tap(P("Riyoukiyaku/btnDissent")));
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
  EXPECT_FALSE(title->isDuringLoggoin);
  EXPECT_EQ(api.Count("createUser"), 0);
}

// Requests that cannot be sent (nobody is logged in on this device) and
// popups that cannot be made show the local error code; its OK returns to
// the waiting title.
TEST_F(TitleTest, LocalErrorCodes) {
  struct Case {
    const char* what;
    std::function<void(Title&)> step;
    int code;
  };
  const Case cases[] = {
      {"no name entry",
       [](Title& t) {
         t.prefabPlayerNameInput = {};
         t.CreateUser();
       },
       -1004},
      {"no favourite-member popup",
       [](Title& t) {
         t.prefabOshimenSelect = {};
         t.SelectOshimen();
       },
       -1007},
      {"selectOshiMember not sent", [](Title& t) { t.OnOshimenSelect(1); }, -1008},
      {"no prologue",
       [](Title& t) {
         t.prefabPrologue = {};
         t.ShowPrologue();
       },
       -1009},
      {"first gacha not sent", [](Title& t) { t.FirstGacha(); }, -1010},
      {"getMasterData not sent", [](Title& t) { t.StartRoutine(t.GetMasterData({3})); }, -1012},
      {"distEventReward not sent", [](Title& t) { t.DistEventReward(); }, -1015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    title->isDuringLoggoin = true;
    c.step(*title);
    ASSERT_TRUE(WaitFor(P("DialogOK/text_body"), 120));
    EXPECT_EQ(ui.TextOf(P("DialogOK/text_body")), ErrorText(c.code));
    if (&c == &cases[0]) {
      // The picture of a local error over the title, to be looked at.
      const std::filesystem::path dir =
          std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "title";
      std::filesystem::create_directories(dir);
      EXPECT_TRUE(ui.Screenshot((dir / "local_error.png").string()));
    }
    ASSERT_TRUE(ui.Tap(P("DialogOK/btnOK")));
    ui.Step(2);
    EXPECT_FALSE(title->isDuringLoggoin);
    EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
  }
}

// Server failures: maintenance for 5, the ban dialog with the server's text
// for 503, else the network-error dialog, each returning to the waiting
// title.
TEST_F(TitleTest, ServerFailuresShowTheirDialogs) {
  struct Case {
    const char* what;
    const char* reply;
    const char* dialog;
  };
  const Case cases[] = {
      {"maintenance", R"({"resultCode":5,"resultType":2})", "DialogMaintenance"},
      {"ban", R"({"resultCode":503,"resultType":2,"dialogMsg":"停止中です"})", "DialogBan"},
      {"other", R"({"resultCode":9,"resultType":2,"dialogMsg":"だめです"})", "DialogNetError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    api.Reply("createDeviceKey", c.reply);
    ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
    auto where = [&] {
      return ui.Find(P(c.dialog)) ? P(c.dialog) : "Canvas/toplayer/" + std::string(c.dialog);
    };
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Find(where()) != nullptr; }, 1200));
    if (std::string(c.dialog) == "DialogBan") {
      EXPECT_NE(ui.TextOf(where() + "/txtMessage").find("停止中です"), std::string::npos);
      EXPECT_FALSE(title->isDuringLoggoin);
    }
    manager()->CloseAll();
    if (engine::Node* top = ui.Find("Canvas/toplayer"))
      for (std::size_t i = 0; i < top->childCount(); ++i)
        top->GetChild(i)->Destroy();
    title->RefreshLogin();
    ui.Step(2);
  }
}

// A login reply that is not one whole JSON object is a failed exchange: the
// network-error dialog and the waiting title, never a chain that goes on
// half logged in. The next tap logs in.
TEST_F(TitleTest, ALoginReplyThatIsNotOneWholeObjectShowsTheErrorDialog) {
  bool signedUp = false;
  for (const char* body : {R"({"resultType":0,"r)", "[[[[[[[[", "[]", R"("resultType")"}) {
    SCOPED_TRACE(body);
    api.Raw("login", body);
    ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
    if (!signedUp) {
      ConsentToBoth();
      TypeName("テスト");
      ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
      signedUp = true;
    }
    ASSERT_TRUE(WaitFor(P("DialogNetError/msg"), 2400));
    EXPECT_EQ(ui.TextOf(P("DialogNetError/msg")), ConstLanguage::netError);
    EXPECT_EQ(api.Count("getMasterData"), 0);
    ASSERT_TRUE(ui.Tap(P("DialogNetError/buttonClose")));
    ui.Step(2);
    EXPECT_FALSE(title->isDuringLoggoin);
    EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
  }
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ASSERT_TRUE(WaitFor(P("OshimenSelect/btnSelect"), 2400));
  EXPECT_EQ(api.Count("login"), 5);
  EXPECT_EQ(api.Count("createUser"), 1);
}

// A network-error dialog that cannot be made must not leave the title
// blocked: the same text in an OK dialog, then the waiting title.
TEST_F(TitleTest, WithoutTheNetErrorDialogAnOkDialogSaysTheSame) {
  manager()->templates.Remove<popup::DialogNetError>();
  api.Reply("createDeviceKey", R"({"resultCode":9,"resultType":2,"dialogMsg":"だめです"})");
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ASSERT_TRUE(WaitFor(P("DialogOK/text_body")));
  EXPECT_EQ(ui.TextOf(P("DialogOK/text_body")), "だめです\n\n\nresultCode=9");
  EXPECT_TRUE(title->isDuringLoggoin);
  ASSERT_TRUE(ui.Tap(P("DialogOK/btnOK")));
  ui.Step(2);
  EXPECT_FALSE(title->isDuringLoggoin);
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
}

// A movie that keeps failing is prepared again at most every 5 s, and the
// still background stays up meanwhile.
TEST_F(TitleTest, AFailingMovieIsPreparedAgainAtMostEveryFiveSeconds) {
  engine::ScriptedVideoPlayer::Script script;
  script.prepareError = "no movie";
  auto& movie = title->node().AddChild("movie").AddComponent<engine::ScriptedVideoPlayer>(script);
  movie.SetUrl("title_movie.mp4");
  title->SetVideoPlayer(&movie);
  title->Show(true, false);
  ui.Step(60 * 12);
  EXPECT_GE(movie.prepareCount(), 2);
  EXPECT_LE(movie.prepareCount(), 4);
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/imgBg"));
}

TEST_F(TitleTest, APreparedMoviePlaysAndTheBackgroundFadesOut) {
  engine::ScriptedVideoPlayer::Script script;
  script.length = -1;
  auto& movie = title->node().AddChild("movie").AddComponent<engine::ScriptedVideoPlayer>(script);
  movie.SetUrl("title_movie.mp4");
  title->SetVideoPlayer(&movie);
  title->Show(true, false);
  ASSERT_TRUE(ui.StepUntil([&] { return movie.isPlaying(); }, 120));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.IsActive("Canvas/Panels/Title/imgBg"); }, 60));
}

// A failed asset update shows its dialog; after OK the title waits for a
// new tap, logged out, and that tap logs in again.
TEST_F(TitleTest, AFailedAssetUpdateLeavesTheTitleLoggedOut) {
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ConsentToBoth();
  TypeName("テスト");
  emptyAssetList = false;
  ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
  ASSERT_TRUE(WaitFor(P("DialogOK/btnOK"), 2400));
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/panel_loadtime"));
  ASSERT_TRUE(ui.Tap(P("DialogOK/btnOK")));
  ui.Step(2);
  EXPECT_FALSE(ui.IsActive("Canvas/Panels/Title/panel_loadtime"));
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Title/title_btn_group"));
  EXPECT_TRUE(GameData::Instance().token.empty());
  EXPECT_FALSE(title->isDuringLoggoin);
  emptyAssetList = true;
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ASSERT_TRUE(WaitFor(P("OshimenSelect/btnSelect"), 2400));
  EXPECT_EQ(api.Count("login"), 2);
  EXPECT_EQ(api.Count("createUser"), 1);
}

// The server's own redirect (result code 4) names the address every later
// request goes to: the login is sent again at once, there, and the chain
// goes on without a dialog.
TEST_F(TitleTest, ARedirectLogsInAgainAtOnceAtTheNamedAddress) {
  const std::string moved = "127.0.0.1:" + std::to_string(api.server().apiPort()) + "/moved";
  api.Reply("login", R"({"resultType":1,"resultCode":4,"serverIp":")" + moved + R"("})");
  ASSERT_TRUE(ui.Tap("Canvas/Panels/Title/title_btn_group/btnTouch"));
  ConsentToBoth();
  TypeName("テスト");
  ASSERT_TRUE(ui.Tap(P("PlayerNameInput/btnOk")));
  ASSERT_TRUE(WaitFor(P("OshimenSelect/btnSelect"), 2400));
  const auto logins = api.server().Requests("login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].value("path", "").rfind("/moved/", 0), std::string::npos);
  EXPECT_EQ(logins[1].value("path", ""), "/moved/login.vkx");
  EXPECT_EQ(client().serverURL, moved);
  EXPECT_EQ(ui.Find(P("DialogNetError")), nullptr);
  // Later requests follow: the favourite member goes to the new address.
  ASSERT_TRUE(ui.Tap(
      P("OshimenSelect/content/item0/OshimenItemGroup/itemParent/item0/OshimenItem/btnTile")));
  ASSERT_TRUE(WaitInteractable(P("OshimenSelect/btnSelect")));
  ASSERT_TRUE(ui.Tap(P("OshimenSelect/btnSelect")));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("selectOshiMember") == 1; }, 1200));
  EXPECT_EQ(api.server().Requests("selectOshiMember")[0].value("path", ""),
            "/moved/selectOshiMember.vkx");
}

// Right after a transfer the old account's downloads go, once.
TEST_F(TitleTest, ShowAfterATransferWipesTheDownloadsOnce) {
  const auto folder = platform::Paths::Current().DataDir() / "AssetBundle";
  std::filesystem::create_directories(folder);
  GameData::Instance().accountTransfer = true;
  title->Show(true, false);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(GameData::Instance().accountTransfer);
  std::filesystem::create_directories(folder);
  title->Show(true, false);
  EXPECT_TRUE(std::filesystem::exists(folder));
}

// Without an API client nothing can be sent: the device key's code, or the
// login's when the device already has an account.
class TitleWithoutClientTest : public PopupFixture {};

TEST_F(TitleWithoutClientTest, NothingToSendWithShowsTheStepsCode) {
  Title& title = engine::Instantiate(TitleTemplate(), *canvas);
  // Below the popup layer, as in the menu scene.
  title.node().SetSiblingIndex(0);
  title.Show(true, false);
  struct Case {
    const char* what;
    std::string deviceKey;
    int userId;
    int code;
  };
  const Case cases[] = {
      {"first start", "", 0, -1001},
      {"returning player", "device-key-0123456789", 7, -1014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::Instance().deviceKey = c.deviceKey;
    GameData::Instance().userId = c.userId;
    title.Login();
    ui.Step();
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
              mallowfen::Format(ConstLanguage::titleError, c.code));
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
    ui.Step(2);
    EXPECT_FALSE(title.isDuringLoggoin);
  }
}

// The client gone in the middle of the chain: each step that would send
// shows its own code and gives the title back.
TEST_F(TitleWithoutClientTest, AStepThatCannotSendShowsItsCode) {
  Title& title = engine::Instantiate(TitleTemplate(), *canvas);
  title.node().SetSiblingIndex(0);
  title.Show(true, false);
  struct Case {
    const char* what;
    std::function<void(Title&)> step;
    int code;
  };
  const Case cases[] = {
      {"createUser",
       [](Title& t) {
         // A name entry that answers at once.
         t.prefabPlayerNameInput.tmpl = {"NameAtOnce", [](engine::Node& n) -> AbstractPopup& {
                                           return n.AddComponent<AbstractPopup>();
                                         }};
         t.prefabPlayerNameInput.setup = [](AbstractPopup& popup, std::string,
                                            TitlePopups::NameFinish done) {
           popup.node().Destroy();
           done("はじめて");
         };
         t.CreateUser();
       },
       -1005},
      {"selectOshiMember", [](Title& t) { t.OnOshimenSelect(1); }, -1008},
      {"first gacha", [](Title& t) { t.FirstGacha(); }, -1010},
      {"getMasterData", [](Title& t) { t.StartRoutine(t.GetMasterData({3})); }, -1012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    title.isDuringLoggoin = true;
    c.step(title);
    ASSERT_TRUE(
        ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK/text_body"); }, 120));
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
              mallowfen::Format(ConstLanguage::titleError, c.code));
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
    ui.Step(2);
    EXPECT_FALSE(title.isDuringLoggoin);
  }
}

}  // namespace
