/*
 * Runs Main's match starts and its match-server fetch against a local API server, stepping frames
 * until a scene or a dialog shows how the start ended. Replies are scripted or amended on that
 * server, or dropped by a hook in the HTTP client, and the server's own request record then tells
 * how often the client asked. Two stub scenes stand in for the match and the menu, so a test
 * checks where the flow went by the active scene's name alone.
 */
#include "app/AppMatchLinkScreens.h"
#include "app/Main.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api/Client.h"
#include "data/GameData.h"
#include "engine/scene/SceneManager.h"
#include "platform/Http.h"
#include "services/Option.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Main against the reference server: the offline start's retries on lost
// replies, where its failures end, and the match-server fetch.
class MainTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the rest of the fixture is built.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::SceneManager::Register("daifugo", [] { engine::SceneManager::CreateRoot("Daifugo"); });
    engine::SceneManager::Register("menu", [] { engine::SceneManager::CreateRoot("Menu"); });
    PopupLayer::Build(canvas);
    engine::Node& node = engine::SceneManager::CreateRoot("Main");
    main = &node.AddComponent<Main>();
    GameData::Instance().useHeartCnt = 1;
    frames.Step();
  }

  // The next `count` replies of `command` are lost after the server has
  // handled the request: the exchange ends without a known outcome.
  void LoseReplies(const std::string& command, int count) {
    // The hook outlives this call, so the remaining count is a member of the fixture, while the
    // command is captured by copy.
    lost = count;
    http().SetFaultHook(
        [this, command](std::string_view,
                        std::string_view url) -> std::optional<platform::HttpFault> {
          // The slash and the dot pin the whole command name, so a longer name that merely ends in
          // it does not match. Once the count is used up, requests pass untouched.
          if (url.find("/" + command + ".") == std::string_view::npos || lost <= 0)
            return std::nullopt;
          --lost;
          platform::HttpFault fault;
          fault.outcome = platform::HttpOutcome::Aborted;
          fault.deliver = true;
          return fault;
        });
  }

  // Reads the server's record in order of arrival. A body that is no object, or has no isRetry,
  // counts as false; the object check comes first because value() throws on other JSON types.
  std::vector<bool> RetryFlags(const std::string& command) {
    std::vector<bool> out;
    for (const nlohmann::json& r : api.server().Requests(command)) {
      const nlohmann::json& body = r["request"];
      out.push_back(body.is_object() && body.value("isRetry", false));
    }
    return out;
  }

  bool ErrorDialogShown() { return ui.Find("Canvas/MenuPopup/DialogNetError") != nullptr; }

  Main* main = nullptr;
  int lost = 0;
};

TEST_F(MainTest, FiveLostRepliesThenSuccessStartsTheMatch) {
  LoseReplies("beginSingleGame", 5);
  main->StartSingleGame();
  ASSERT_TRUE(ui.StepUntil([] { return engine::SceneManager::activeSceneName() == "daifugo"; }));
  // The first send is unmarked and the five repeats carry the flag; the sixth request is the one
  // whose reply gets through.
  EXPECT_EQ(RetryFlags("beginSingleGame"),
            (std::vector<bool>{false, true, true, true, true, true}));
  EXPECT_NE(GameData::Instance().gameTransactionId, 0);
}

TEST_F(MainTest, SixLostRepliesEndInTheErrorDialogAndItsFinishReloadsTheMenuOnTheTitle) {
  LoseReplies("beginSingleGame", 6);
  main->StartSingleGame();
  ASSERT_TRUE(ui.StepUntil([&] { return ErrorDialogShown(); }));
  // The extra frames give a seventh request time to appear. Six is the limit: one send and five
  // retries.
  frames.Step(120);
  EXPECT_EQ(api.Count("beginSingleGame"), 6);
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
  // Outside the menu scene the finish cannot switch tabs: the menu scene is
  // loaded on its title instead.
  GameData::Instance().selectScene = TitleSceneIds::NONE;
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ASSERT_TRUE(ui.StepUntil([] { return engine::SceneManager::activeSceneName() == "menu"; }));
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::TITLE);
}

TEST_F(MainTest, MaintenanceReplyShowsTheMaintenanceDialog) {
  api.Reply("beginSingleGame", R"({"resultType":1,"resultCode":5})");
  main->StartSingleGame();
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/DialogMaintenance") != nullptr; }));
  // A reply that arrives with an error code is an answer, so it is not retried as a lost one is.
  EXPECT_EQ(api.Count("beginSingleGame"), 1);
  EXPECT_NE(engine::SceneManager::activeSceneName(), "daifugo");
}

// A reply the match cannot be set up from (three seats) never opens an
// empty table.
TEST_F(MainTest, AReplyTheMatchRefusesEndsInTheErrorDialogInsteadOfTheMatchScene) {
  api.Reply(
      "beginSingleGame",
      R"({"gameTransactionId":7,"memberInfoList":[{"playerId":0},{"playerId":2},{"playerId":3}]})");
  main->StartSingleGame();
  ASSERT_TRUE(ui.StepUntil([&] { return ErrorDialogShown(); }))
      << engine::SceneManager::activeSceneName() << " " << api.Count("beginSingleGame");
  // A scene change could still follow the dialog; isLoading also catches one that has begun but
  // not finished.
  frames.Step(60);
  EXPECT_NE(engine::SceneManager::activeSceneName(), "daifugo");
  EXPECT_FALSE(engine::SceneManager::isLoading());
}

TEST_F(MainTest, PlayingReplyStartsTheRejoinWithoutCallingBack) {
  api.Amend("getMultiServerInfo", R"({"isPlaying":true})");
  int calls = 0;
  main->GetMultiSeverInfo(1, [&](bool, auto) { ++calls; });
  // The server counts a request before the client has handled the reply, so the wait also needs
  // currentAPI to be clear.
  ASSERT_TRUE(
      ui.StepUntil([&] { return api.Count("getMultiServerInfo") == 1 && !client().currentAPI; }));
  frames.Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GameData::Instance().multiMatchingType, 1);
  EXPECT_TRUE(main->socket()->ochimodori);
}

TEST_F(MainTest, AReplyWithoutAPortIsFetchedOnceMoreThenEndsInTheErrorDialog) {
  api.Amend("getMultiServerInfo", R"({"serverPortNo":0})", 5);
  GameData::Instance().multiServerIp = "127.0.0.1";
  // With port 0 stored, the start has to ask for the server. The reply brings port 0 again, and
  // the count must stay at one instead of the fetch going round in a loop.
  GameData::Instance().multiServerPort = 0;
  main->StartMultiGame(nullptr);
  ASSERT_TRUE(ui.StepUntil([&] { return ErrorDialogShown(); }));
  frames.Step(60);
  EXPECT_EQ(api.Count("getMultiServerInfo"), 1);
}

TEST_F(MainTest, ASecondMainRemovesItselfAndTheFirstKeepsItsLoginFlag) {
  // Set before the second Main exists, so that a reset made by its creation or removal would show.
  Main::canLogin = true;
  engine::Node& second = engine::SceneManager::CreateRoot("Main2");
  second.AddComponent<Main>();
  frames.Step();
  EXPECT_EQ(Main::Instance(), main);
  EXPECT_TRUE(Main::canLogin);
  EXPECT_EQ(ui.Find("Main2"), nullptr);
}

TEST_F(MainTest, LoadMenuAppliesTheStoredMusicVolume) {
  auto& audio = engine::SceneManager::CreateRoot("Audio").AddComponent<AudioManager>();
  Option::Instance().bgmVolume = 0.3f;
  Main::LoadMenu();
  // Checked before any frame runs: LoadMenu itself sets the volume, not the menu scene.
  EXPECT_FLOAT_EQ(audio.BGMVolume, 0.3f);
  ASSERT_TRUE(ui.StepUntil([] { return engine::SceneManager::activeSceneName() == "menu"; }));
  // Option is a singleton that outlives the test; without the reset 0.3 would carry over into
  // later ones.
  Option::TestSeam::ResetInstance();
}

TEST_F(MainTest, TheMatchLinkMakesItsSoundsThroughTheSoundService) {
  AudioManager::SetOutput(AudioManager::Output::Offline);
  auto& audio = engine::SceneManager::CreateRoot("Audio").AddComponent<AudioManager>();
  AppMatchLinkScreens screens;
  audio.PlayBGM("BGM_01", true);
  screens.PlaySe("mf_win");
  EXPECT_TRUE(audio.IsPlayingSE("mf_win"));
  screens.PlayErrorSe();
  EXPECT_TRUE(audio.IsPlaying(audio.seError.clip));
  // One StopSe must end both the named effect and the error sound, which is looked up by its clip.
  screens.StopSe();
  EXPECT_FALSE(audio.IsPlayingSE("mf_win"));
  EXPECT_FALSE(audio.IsPlaying(audio.seError.clip));
  screens.StopBgm();
  EXPECT_FALSE(audio.currentBGM);
  EXPECT_FALSE(audio.bgmSource->isPlaying());
}

class MainLoggedOutTest : public MainTest {
 protected:
  // gtest runs the constructor before SetUp, so the flag is already false when the base fixture
  // prepares the session.
  MainLoggedOutTest() { logIn = false; }
};

TEST_F(MainLoggedOutTest, AStartTheClientRefusesTakesTheIndicatorDownAndReturnsToTheTitle) {
  GameData::Instance().selectScene = TitleSceneIds::NONE;
  main->StartSingleGame();
  frames.Step();
  // The refusal happens in the client, so nothing reaches the server and the title is selected
  // within one frame.
  EXPECT_EQ(api.Count("beginSingleGame"), 0);
  EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::TITLE);
  ASSERT_TRUE(ui.StepUntil([] { return engine::SceneManager::activeSceneName() == "menu"; }));
}

}  // namespace
