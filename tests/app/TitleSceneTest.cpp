/*
 * Runs TitleScene with recorders in place of its panels and banner popups, but with the real
 * header, footer and popup layer, and checks which tab opens and what it asks of audio, the URL
 * opener and the server client. The recorders write to one shared log, so a test clears it, makes
 * a switch and looks for lines. Make builds the scene and steps its first frame, which already
 * opens a tab, so GameData has to be filled before that call. Two tests build the menu with
 * BuildMenuScene instead, to check the music and the registered panels.
 */
#include "app/TitleScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/Client.h"
#include "app/Main.h"
#include "app/MenuPanelRegistry.h"
#include "app/SceneChanger.h"
#include "app/StartScene.h"
#include "app/menu/MenuSceneBuilder.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/UrlOpener.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/header/Common_footer.h"
#include "ui/header/Common_header.h"

namespace {

// Every panel and the banner popups at once, writing each call as a line
// ("Shop:true", "Exchange:true,3").
struct Log {
  std::vector<std::string> lines;
  // Matches a whole line wherever it stands, so order and repeats go unnoticed. A test that wants
  // silence checks that the list is empty.
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

std::string B(bool b) {
  return b ? "true" : "false";
}

struct TitleRec : TitlePanel {
  // Points to the fixture's log and is set in Make. A test that uses a recorder without Make has
  // to set it first, as the registry test does for the gacha.
  Log* log;
  void Show(bool a, bool autoLogin) override {
    log->lines.push_back("Title:" + B(a) + "," + B(autoLogin));
  }
};
struct HomeRec : HomePanel {
  Log* log;
  void Show(bool a) override { log->lines.push_back("Home:" + B(a)); }
  void ResetBanner() override { log->lines.push_back("ResetBanner"); }
  // Counted and not logged, so a refresh of the ads cannot upset a test that expects an empty log.
  void UpdateAds(MenuDate, MenuDate) override { ++ads; }
  int ads = 0;
};
struct GachaRec : GachaPanel {
  Log* log;
  void Show(bool a) override { log->lines.push_back("Gacha:" + B(a)); }
};
struct CollectionRec : CollectionPanel {
  Log* log;
  void Show(bool a) override { log->lines.push_back("Collection:" + B(a)); }
};
struct ShopRec : ShopPanel {
  Log* log;
  void ShowShop(bool a) override { log->lines.push_back("Shop:" + B(a)); }
};
struct ExchangeRec : ExchangePanel {
  Log* log;
  void Show(bool a, int type) override {
    log->lines.push_back("Exchange:" + B(a) + "," + std::to_string(type));
  }
};
struct BannerRec : BannerPopups {
  Log* log;
  void ShowNotice() override { log->lines.push_back("Notice"); }
  void ShowEvent() override { log->lines.push_back("Event"); }
  void ShowMission() override { log->lines.push_back("Mission"); }
  // Joins the four texts in the order they arrive, so two swapped arguments give a different line.
  void ShowNoticeDetail(const std::string& t, const std::string& b, const std::string& i,
                        const std::string& d) override {
    log->lines.push_back("NoticeDetail:" + t + "," + b + "," + i + "," + d);
  }
  void ShowEventDetail(const std::string& t, const std::string& b, const std::string& i,
                       const std::string& d) override {
    log->lines.push_back("EventDetail:" + t + "," + b + "," + i + "," + d);
  }
};

class TitleSceneTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so it has to be
    // checked here before anything is built on top of it.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::SceneManager::Register("menu", [] {});
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("Audio").AddComponent<AudioManager>();
    auto opener = std::make_unique<platform::RecordingUrlOpener>();
    // The plain pointer is taken before Install receives the opener, because the unique_ptr is
    // empty after the move. It is for use until TearDown installs something else.
    urls = opener.get();
    platform::UrlOpener::Install(std::move(opener));
  }
  void TearDown() override {
    platform::UrlOpener::Install(nullptr);
    ScreenTest::TearDown();
  }

  // The menu scene's root over the recorders, on a node of its own; its
  // start step runs on the next frame.
  TitleScene& Make() {
    // These parts are built on the first call and kept for the whole test, while the scene below
    // is replaced on every call. That lets a loop over cases start the scene again and again on
    // the same canvas.
    if (!layer) {
      header = &engine::Instantiate(Common_headerTemplate(), canvas);
      footer = &engine::Instantiate(Common_footerTemplate(), canvas);
      PopupLayer::Build(canvas);
      engine::Instantiate(SceneChangerTemplate(false), canvas);
      layer = true;
    }
    // The scene of an earlier call is destroyed at once, so the step at the end runs the start of
    // the new one without the old one beside it.
    if (scene) scene->node().DestroyImmediate();
    scene = &canvas.AddChild("Menu").AddComponent<TitleScene>();
    title.log = home.log = gacha.log = collection.log = shop.log = exchange.log = banners.log =
        &log;
    // The panels, header and footer must be in place before the first frame, since the start step
    // already shows one tab and hides the others.
    scene->title = &title;
    scene->home = &home;
    scene->gacha = &gacha;
    scene->collection = &collection;
    scene->shop = &shop;
    scene->exchange = &exchange;
    scene->header = header;
    scene->footer = footer;
    scene->bannerPopups = &banners;
    frames.Step();
    return *scene;
  }

  Log log;
  // The scene gets plain pointers to these recorders and does not own them, so they live in the
  // fixture, which outlasts every scene that Make builds.
  TitleRec title;
  HomeRec home;
  GachaRec gacha;
  CollectionRec collection;
  ShopRec shop;
  ExchangeRec exchange;
  Common_header* header = nullptr;
  Common_footer* footer = nullptr;
  BannerRec banners;
  bool layer = false;
  TitleScene* scene = nullptr;

  // What the header and footer show, in their Show calls' words: "Header:false",
  // "Header:true", "Footer:false", "Footer:true,ID,ISHOME", where ID is the tab
  // that wears its active picture and ISHOME tells that the gradation is off.
  std::string Bars() const {
    std::string out = std::string("Header:") + B(header->node().activeSelf());
    out += std::string(" Footer:") + B(footer->node().activeSelf());
    if (!footer->node().activeSelf()) return out;
    // Stays -1 when no tab wears its active picture, which none of the expected strings contains.
    // If several did, the last would count.
    int id = -1;
    for (std::size_t i = 0; i < footer->imgs.size(); ++i)
      if (footer->imgs[i]->sprite() == footer->imgSprite[i].active) id = static_cast<int>(i);
    return out + "," + std::to_string(id) + "," + B(!footer->goGradation->activeSelf());
  }
  AudioManager* audio = nullptr;
  platform::RecordingUrlOpener* urls = nullptr;
};

TEST_F(TitleSceneTest, TheStartOpensTheTabSelectSceneNamesOnceAndThenForgetsIt) {
  using S = TitleSceneIds::SCENE;
  struct Case {
    S select;
    S opened;
    const char* line;  // the shown panel's call
  };
  // NONE is the case without a wish and opens Home; the other values open the tab they name.
  const Case cases[] = {
      {S::NONE, S::HOME, "Home:true"},
      {S::TITLE, S::TITLE, "Title:true,false"},
      {S::HOME, S::HOME, "Home:true"},
      {S::GACHA, S::GACHA, "Gacha:true"},
      {S::COLLECTION, S::COLLECTION, "Collection:true"},
      {S::SHOP, S::SHOP, "Shop:true"},
      {S::EXCHANGE, S::EXCHANGE, "Exchange:true,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.select));
    log.lines.clear();
    // Set before Make, because the start step reads the value and puts it back to NONE within the
    // frame that Make steps.
    GameData::Instance().selectScene = c.select;
    Make();
    EXPECT_EQ(scene->scene(), c.opened);
    EXPECT_TRUE(log.Has(c.line));
    EXPECT_EQ(GameData::Instance().selectScene, S::NONE);
  }
}

TEST_F(TitleSceneTest, AStartSceneTakesThePlaceOfTheFirstHomeOnce) {
  engine::SceneManager::Register("start-scene-test", [] {});
  // Starting on the title keeps the start step away from Home, so the ShowHome below is the first
  // one and finds the start scene still waiting.
  GameData::Instance().selectScene = TitleSceneIds::SCENE::TITLE;
  Make();
  log.lines.clear();
  StartScene::Set("start-scene-test");
  scene->ShowHome();
  EXPECT_FALSE(log.Has("Home:true"));
  // The name is already gone here, before a frame has run and before the load is done, so a second
  // Home could not ask for the same scene again.
  EXPECT_EQ(StartScene::Pending(), "");
  ASSERT_TRUE(
      ui.StepUntil([] { return engine::SceneManager::activeSceneName() == "start-scene-test"; }));
  // Forgotten once used: the next Home is an ordinary one.
  EXPECT_FALSE(StartScene::LoadInsteadOfHome());
}

TEST_F(TitleSceneTest, EachTabShowsItsPanelHeaderAndFooterAndHidesTheOthers) {
  struct Case {
    void (*open)(TitleScene&);
    std::vector<std::string> lines;
    const char* bars;
  };
  // The rows run in this order on one scene, so each is a switch away from the row before. No row
  // may name the tab that is already shown, as that would log nothing, and this is why the test
  // starts on the shop while the first row opens the gacha. The footer counts Home as 0,
  // collection 1, gacha 2, shop 3 and exchange 4, and the gradation is off on Home alone.
  const Case cases[] = {
      {[](TitleScene& t) { t.ShowGacha(); },
       {"Title:false,false", "Home:false", "Gacha:true", "Collection:false", "Shop:false",
        "Exchange:false,0"},
       "Header:true Footer:true,2,false"},
      {[](TitleScene& t) { t.ShowCollection(); },
       {"Collection:true", "Gacha:false"},
       "Header:true Footer:true,1,false"},
      {[](TitleScene& t) { t.ShowShop(); }, {"Shop:true"}, "Header:true Footer:true,3,false"},
      {[](TitleScene& t) { t.ShowExchange(2); },
       {"Exchange:true,2"},
       "Header:true Footer:true,4,false"},
      {[](TitleScene& t) { t.ShowHome(); }, {"Home:true"}, "Header:true Footer:true,0,true"},
      {[](TitleScene& t) { t.ShowTitle(true); },
       {"ResetBanner", "Title:true,false"},
       "Header:false Footer:false"},
  };
  GameData::Instance().selectScene = TitleSceneIds::SHOP;
  TitleScene& t = Make();
  for (const Case& c : cases) {
    log.lines.clear();
    c.open(t);
    for (const std::string& line : c.lines)
      EXPECT_TRUE(log.Has(line)) << line;
    EXPECT_EQ(Bars(), c.bars);
  }
}

// The footer's tabs switch through the scene and do nothing while it locks
// them; the header's coin button opens the shop, where it is disabled.
TEST_F(TitleSceneTest, TheFooterTabsAndTheCoinButtonSwitchTabsUnlessTheFooterIsLocked) {
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  TitleScene& t = Make();
  struct Case {
    const char* tab;
    TitleSceneIds::SCENE scene;
  };
  // Home comes last because the scene starts there. As the first row, its tap would pass without
  // any switch.
  const Case cases[] = {{"tab1", TitleSceneIds::COLLECTION},
                        {"tab2", TitleSceneIds::GACHA},
                        {"tab3", TitleSceneIds::SHOP},
                        {"tab4", TitleSceneIds::EXCHANGE},
                        {"tab0", TitleSceneIds::HOME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_TRUE(ui.Tap(std::string("Canvas/Common_footer/") + c.tab));
    EXPECT_EQ(t.scene(), c.scene);
  }
  t.UpdateFooterClick(true);
  // The tap itself still succeeds on a locked footer, so only the scene tells the difference: it
  // stays on Home, where the loop ended.
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab3"));
  EXPECT_EQ(t.scene(), TitleSceneIds::HOME);
  t.UpdateFooterClick(false);
  ASSERT_TRUE(ui.Tap("Canvas/Common_header/btnCoin"));
  EXPECT_EQ(t.scene(), TitleSceneIds::SHOP);
  EXPECT_FALSE(ui.IsInteractable("Canvas/Common_header/btnCoin"));
}

TEST_F(TitleSceneTest, ASwitchToTheShownTabDoesNothingButTheTitleShowsAgain) {
  GameData::Instance().selectScene = TitleSceneIds::SHOP;
  TitleScene& t = Make();
  log.lines.clear();
  t.ShowShop();
  EXPECT_TRUE(log.lines.empty());
  t.ShowTitle(false);
  // The open dialog gives the second ShowTitle something to clear. An empty stack afterwards,
  // together with the new log line, shows that the switch ran in full although the title was
  // already up.
  MenuPopup::ShowDialogOK("", "open", nullptr, false);
  ASSERT_EQ(MenuPopup::Instance()->goStack.size(), 1u);
  log.lines.clear();
  t.ShowTitle(false);
  EXPECT_TRUE(log.Has("Title:true,false"));
  EXPECT_TRUE(MenuPopup::Instance()->goStack.empty());
}

TEST_F(TitleSceneTest, ExchangeZeroTakesTheStoredTypeAndResetsIt) {
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  TitleScene& t = Make();
  GameData::Instance().selectExchangeType = 3;
  t.ShowExchange(0);
  EXPECT_TRUE(log.Has("Exchange:true,3"));
  EXPECT_EQ(GameData::Instance().selectExchangeType, 0);
  // Going Home in between makes the next ShowExchange a real switch and not a call for the tab
  // already shown.
  t.ShowHome();
  GameData::Instance().selectExchangeType = 4;
  t.ShowExchange(2);
  EXPECT_TRUE(log.Has("Exchange:true,2"));
  // A type given by the caller wins over the stored one and does not use it up, so the 4 is still
  // there for a later call with 0.
  EXPECT_EQ(GameData::Instance().selectExchangeType, 4);
}

TEST_F(TitleSceneTest, BannersActByType) {
  struct Case {
    int type;
    const char* line;  // "" for none
    bool sound;
    TitleSceneIds::SCENE tab;
  };
  using S = TitleSceneIds::SCENE;
  // Types 1 to 5, 7, 11 and 12 each show something and play the button sound. Type 6 opens the web
  // address and stays silent. Types 8 to 10 play the sound but log nothing and stay on Home, while
  // 0 and 13 lie outside the range and do nothing at all.
  const Case cases[] = {
      {1, "Notice", true, S::HOME},
      {2, "Event", true, S::HOME},
      {3, "Shop:true", true, S::SHOP},
      {4, "Gacha:true", true, S::GACHA},
      {5, "Exchange:true,0", true, S::EXCHANGE},
      {6, "", false, S::HOME},
      {7, "Mission", true, S::HOME},
      {8, "", true, S::HOME},
      {9, "", true, S::HOME},
      {10, "", true, S::HOME},
      {11, "NoticeDetail:t,b,i,d", true, S::HOME},
      {12, "EventDetail:t,b,i,d", true, S::HOME},
      {13, "", false, S::HOME},
      {0, "", false, S::HOME},
  };
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  TitleScene& t = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Types 3 to 5 leave the scene on another tab, so each case goes back to Home first. The log
    // is cleared after that and not before, or the lines of Home itself would count for the
    // banner.
    t.ShowHome();
    log.lines.clear();
    // The button sound of the case before may still be running, and IsPlaying would then report it
    // for a silent banner.
    audio->StopSE();
    urls->Clear();
    AdItemBase::AdItemData banner;
    banner.bannerType = c.type;
    banner.webUrl = "https://example.com/news";
    banner.title = "t";
    banner.body = "b";
    banner.imageUrl = "i";
    banner.dispDt = "d";
    t.OpenAdBunner(banner);
    if (*c.line) {
      EXPECT_TRUE(log.Has(c.line));
    }
    EXPECT_EQ(audio->IsPlaying(audio->seButton.clip), c.sound);
    EXPECT_EQ(t.scene(), c.tab);
    EXPECT_EQ(urls->opened().size(), c.type == 6 ? 1u : 0u);
  }
}

TEST_F(TitleSceneTest, TheHeaderIsFilledOnceThePlayerDataAreThereAndAgainWhenTheyChange) {
  const std::string coin = "Canvas/Common_header/btnCoin/txtCoin";
  // Keeps the player's data alive while GameData is left without them, so the scene starts as it
  // would before they arrive.
  auto saved = GameData::Instance()._userData;
  GameData::Instance()._userData = nullptr;
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  TitleScene& t = Make();
  // Without data the scene keeps waiting, however many frames run, and the coin text stays at its
  // first "0".
  frames.Step(3);
  EXPECT_FALSE(t.isInited);
  EXPECT_EQ(ui.TextOf(coin), "0");
  auto user = saved ? saved : std::make_shared<userData>();
  user->coin = 111;
  user->playerRank = 7;
  GameData::Instance()._userData = user;
  frames.Step();
  EXPECT_TRUE(t.isInited);
  EXPECT_EQ(ui.TextOf(coin), "111");
  EXPECT_EQ(ui.TextOf("Canvas/Common_header/txtRank"), "7");
  const MenuDate first = t.lastDate;
  user->coin = 222;
  // A changed number alone is not noticed: the header keeps 111 through these frames. It takes the
  // updated flag to refill it, and the scene clears the flag once that is done.
  frames.Step(3);
  EXPECT_EQ(ui.TextOf(coin), "111");
  user->updated = true;
  frames.Step();
  EXPECT_EQ(ui.TextOf(coin), "222");
  EXPECT_FALSE(user->updated);
  // The two dates may be equal, since both fills can happen within the same tick of the clock.
  EXPECT_GE(t.lastDate, first);
}

// A reply that carries the player's data, as every reply of the server does,
// shows its numbers in the header on the next frame.
TEST_F(TitleSceneTest, AReplyWithThePlayersDataRefreshesTheHeader) {
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  Make();
  frames.Step();
  ASSERT_TRUE(GameData::Instance()._userData);
  const std::string name = GameData::Instance()._userData->playerName;
  EXPECT_EQ(ui.TextOf("Canvas/Common_header/txtName"), name);
  // The player's own name is sent back so that it stays as it was. It goes into the JSON text
  // unescaped, so it must hold no quote or backslash.
  api.Amend("timeProc", R"({"userData":{"playerName":")" + name +
                            R"(","heart":3,"heartItemCnt":4,"coin":98765}})");
  // Coming back from a pause makes the app send timeProc, and its reply brings the new numbers.
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.TextOf("Canvas/Common_header/btnCoin/txtCoin") == "98765"; }));
  EXPECT_EQ(ui.TextOf("Canvas/Common_header/btnHeart/txtHeartItem"), "4");
  // The heart pictures count from 0, so with three hearts imgHeart2 is the last one lit and
  // imgHeart3 is off. The 4 in the text above is the separate number of heart items.
  EXPECT_TRUE(ui.IsActive("Canvas/Common_header/Hearts/imgHeart2"));
  EXPECT_FALSE(ui.IsActive("Canvas/Common_header/Hearts/imgHeart3"));
}

TEST_F(TitleSceneTest, ResumeSendsTimeProcAndAnInvalidAccountShowsTheErrorDialog) {
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  Make();
  frames.Step();
  // Of the two failure codes tried in this file, 302 brings up the dialog, while the 100 in the
  // next test does not.
  api.Reply("timeProc", R"({"resultType":1,"resultCode":302})");
  app.SetPaused(true);
  app.SetPaused(false);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/DialogNetError") != nullptr; }));
  EXPECT_EQ(api.Count("timeProc"), 1);
}

TEST_F(TitleSceneTest, OtherTimeProcFailuresAreSilent) {
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  Make();
  frames.Step();
  api.Reply("timeProc", R"({"resultType":1,"resultCode":100})");
  app.SetPaused(true);
  app.SetPaused(false);
  // A missing dialog proves nothing while the reply is still on its way, so this waits until the
  // request has gone out and the client has no call left. The ten frames after it give a late
  // dialog time to appear.
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("timeProc") == 1 && !client().currentAPI; }));
  frames.Step(10);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogNetError"), nullptr);
}

// The stand-in tabs play the out-game tune, with its intro while the game
// data allow it; Home and the other tabs share one running tune.
TEST_F(TitleSceneTest, TheTabsPlayTheOutGameTune) {
  GameData::Instance().selectScene = TitleSceneIds::TITLE;
  // The title starts the tune too: without its intro here.
  GameData::Instance().enableBgmIntro = false;
  TitleScene& t = canvas.AddChild("Menu").AddComponent<TitleScene>();
  BuildMenuScene(canvas, t);
  PopupLayer::Build(canvas);
  frames.Step();
  ASSERT_EQ(t.scene(), TitleSceneIds::TITLE);
  // Set again right before the switch, so that whatever the title's start did with the flag cannot
  // decide the checks below.
  GameData::Instance().enableBgmIntro = false;
  t.ShowGacha();
  ASSERT_EQ(audio->currentBGM, audio->FindBGM("BGM_01"));
  EXPECT_TRUE(audio->bgmSource->isPlaying());
  EXPECT_FALSE(audio->bgmSource2->isPlaying());  // no intro asked for
  t.ShowShop();
  EXPECT_EQ(audio->currentBGM, audio->FindBGM("BGM_01"));
  // The tabs leave a running tune alone, so it has to be stopped before Home can start it afresh.
  // Only then can the intro be heard, and bgmSource2 is the source that shows it.
  audio->StopBGM();
  GameData::Instance().enableBgmIntro = true;
  t.ShowHome();
  EXPECT_EQ(audio->currentBGM, audio->FindBGM("BGM_01"));
  EXPECT_TRUE(audio->bgmSource2->isPlaying());
}

// The panels start-up registered for their tabs replace the placeholder
// pages; a tab without one, or whose builder makes nothing, gets its page.
TEST_F(TitleSceneTest, TheMenuTakesTheRegisteredPanelsAndLabelledPagesForTheOtherTabs) {
  // The registry is shared by the whole process. The destructor puts the saved copy back even when
  // an ASSERT leaves the test early, so later tests find their panels again.
  struct RegistryGuard {
    MenuPanelRegistry saved = MenuPanelRegistry::Shared();
    ~RegistryGuard() { MenuPanelRegistry::Shared() = saved; }
  } guard;
  MenuPanelRegistry::Shared() = MenuPanelRegistry{};
  // Hands back the fixture's recorder and makes no node, so a node at Panels/Gacha could only be
  // the placeholder page.
  MenuPanelRegistry::Shared().Register<GachaPanel>(
      [this](engine::Node&) -> GachaPanel* { return &gacha; });
  int shopAsked = 0;
  // Counting the calls tells a builder that was asked and made nothing from one that was passed
  // over.
  MenuPanelRegistry::Shared().Register<ShopPanel>([&shopAsked](engine::Node&) -> ShopPanel* {
    ++shopAsked;
    return nullptr;
  });
  gacha.log = &log;
  GameData::Instance().selectScene = TitleSceneIds::HOME;
  TitleScene& t = canvas.AddChild("Menu").AddComponent<TitleScene>();
  BuildMenuScene(canvas, t);
  PopupLayer::Build(canvas);
  // No frame has run yet, so from here to the next step the checks see what BuildMenuScene alone
  // has set up.
  EXPECT_EQ(t.gacha, &gacha);
  EXPECT_EQ(ui.Find("Canvas/Panels/Gacha"), nullptr);
  EXPECT_EQ(shopAsked, 1);
  for (const char* page : {"Home", "Collection"})
    EXPECT_NE(ui.Find(std::string("Canvas/Panels/") + page), nullptr) << page;
  // The shop and exchange tabs have no placeholder page: without their
  // panels (or with a builder that makes none) they have none.
  EXPECT_EQ(ui.Find("Canvas/Panels/Shop"), nullptr);
  EXPECT_EQ(t.shop, nullptr);
  EXPECT_EQ(ui.Find("Canvas/Panels/Exchange"), nullptr);
  EXPECT_EQ(t.exchange, nullptr);
  frames.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/Panels/Home"));
  EXPECT_TRUE(ui.IsActive("Canvas/Common_header"));
  EXPECT_TRUE(ui.IsActive("Canvas/Common_footer"));
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab2"));
  EXPECT_TRUE(log.Has("Gacha:true"));
  EXPECT_FALSE(ui.IsActive("Canvas/Panels/Home"));
  // The shop has no panel here, so the switch must cope with a null pointer and still hide the
  // gacha.
  ASSERT_TRUE(ui.Tap("Canvas/Common_footer/tab3"));
  EXPECT_TRUE(log.Has("Gacha:false"));
}

class TitleSceneLoggedOutTest : public TitleSceneTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the flag is already off when the
  // base set-up begins.
  TitleSceneLoggedOutTest() { logIn = false; }
};

TEST_F(TitleSceneLoggedOutTest, WithoutALoginTheMenuSceneShowsTheTitle) {
  // The wish for the shop is dropped and not kept for later: the title opens and selectScene is
  // NONE afterwards.
  GameData::Instance().selectScene = TitleSceneIds::SHOP;
  TitleScene& t = Make();
  EXPECT_EQ(t.scene(), TitleSceneIds::TITLE);
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::NONE);
}

}  // namespace

namespace {

TEST_F(TitleSceneTest, HomeLoadsTheVoicesOfTheHomeCardsMemberElseTheFavouriteAndNoneForNobody) {
  struct Case {
    int homeCardMember;
    int favourite;
    int loaded;  // 0: no voice set
  };
  // The member of the home card comes first, so 5 with favourite 3 loads 5. A card member of 0
  // falls back to the favourite, so 0 with 3 loads 3. With favourite 0 nothing is loaded, and a
  // card member of -1 does not count as a member either.
  const Case cases[] = {{0, 3, 3}, {5, 3, 5}, {0, 0, 0}, {-1, 0, 0}};
  GameData& data = GameData::Instance();
  if (!data._userData) data._userData = std::make_shared<userData>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.homeCardMember << "/" << c.favourite);
    // Drops the voices of the case before, or the third case would still find the set of member 5
    // and fail its null check.
    audio->UnoadMemberVoice();
    data._userData->oshiIdolCardHome = std::make_shared<userIdolCard>();
    data._userData->oshiIdolCardHome->memberId = c.homeCardMember;
    data._userData->memberId = c.favourite;
    // The scene starts on the title, so that ShowHome is a real switch and runs after the player's
    // data of this case are in place.
    data.selectScene = TitleSceneIds::TITLE;
    Make().ShowHome();
    ASSERT_EQ(audio->memberVoiceSet != nullptr, c.loaded != 0);
    if (c.loaded) {
      EXPECT_EQ(audio->memberVoiceSet->memberId(), c.loaded);
    }
  }
}

}  // namespace
