/*
 * Plays whole offline matches and checks how their end is reported and where the player is taken
 * afterwards. The fixture registers the match and menu scenes and starts from Main; PlayToTheEnd
 * then starts the game, turns on auto play and taps through the result screens until the menu or
 * the error dialog appears. Tests that need a changed or lost reply arrange it before that call,
 * and afterwards compare the requests the server recorded with the scene, the screens seen and the
 * stored game data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "ingame/DaifugoScene.h"
#include "ingame/DaifugoSceneTemplate.h"
#include "match/MatchRandom.h"
#include "platform/Http.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/PopupLayer.h"

namespace {

using mallowfen::daifugo::DaifugoScene;

// An offline match from Home's start to its end against the reference
// server: beginSingleGame, the match scene played by auto play and the CPU
// seats, endSingleGame with its retries, the result screens and the menu.
class MatchEndTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A return or skip inside the base SetUp ends only that function, so its outcome is checked
    // here before anything is built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    engine::SceneManager::Register("daifugo", [] {
      engine::Node& c = engine::SceneManager::CreateRoot("Canvas");
      c.AddComponent<engine::Canvas>();
      c.AddComponent<engine::CanvasScaler>();
      mallowfen::daifugo::BuildDaifugoScene(c);
    });
    // This menu holds just a canvas and the popup layer, enough for the scene change to complete
    // and be recognised by name.
    engine::SceneManager::Register("menu", [] {
      engine::Node& c = engine::SceneManager::CreateRoot("Canvas");
      c.AddComponent<engine::Canvas>();
      PopupLayer::Build(c);
    });
    PopupLayer::Build(canvas);
    main = &engine::SceneManager::CreateRoot("Main").AddComponent<Main>();
    GameData::Instance().useHeartCnt = 1;
    mallowfen::daifugo::MatchRandom::Shared().Seed(7);
    frames.Step();
  }

  // Aborts the next count replies to the command and lets every other request through. With
  // deliver set, the request still reaches the server and only its answer is lost, so RetryFlags
  // can see the failed attempts too. The slash and dot around the command keep it from matching
  // part of a longer name.
  void LoseReplies(const std::string& command, int count) {
    lost = count;
    http().SetFaultHook(
        [this, command](std::string_view,
                        std::string_view url) -> std::optional<platform::HttpFault> {
          if (url.find("/" + command + ".") == std::string_view::npos || lost <= 0)
            return std::nullopt;
          --lost;
          platform::HttpFault fault;
          fault.outcome = platform::HttpOutcome::Aborted;
          fault.deliver = true;
          return fault;
        });
  }

  // One entry per recorded report, in the order of the server's list; a report without the flag
  // counts as false.
  std::vector<bool> RetryFlags() {
    std::vector<bool> out;
    for (const nlohmann::json& r : api.server().Requests("endSingleGame"))
      out.push_back(r["request"].value("isRetry", false));
    return out;
  }

  static bool InScene(const char* name) { return engine::SceneManager::activeSceneName() == name; }

  // Starts the match from Home's call and switches auto play on by taps.
  void PlayToTheEnd() {
    main->StartSingleGame();
    ASSERT_TRUE(ui.StepUntil([] { return InScene("daifugo"); }));
    // The toggles are tapped only after the scene change has finished and the match reports itself
    // ready, not as soon as the scene's name is active.
    ASSERT_TRUE(ui.StepUntil([] {
      SceneChanger* changer = SceneChanger::Instance();
      DaifugoScene* scene = DaifugoScene::Instance();
      return changer && !changer->isBusy && scene && scene->isReady;
    }));
    ASSERT_TRUE(ui.Tap("Canvas/Daifugo/toggles/toggleNavi"));
    ASSERT_TRUE(ui.Tap("Canvas/Daifugo/toggles/toggleAuto"));
    // The condition also does the work: on each check it notes the result screens and taps their
    // buttons. They have to be noted here because they are gone once the menu is reached. The
    // error dialog ends the wait as well, so callers must check which end they got.
    ASSERT_TRUE(ui.StepUntil(
        [&] {
          if (ui.Find("Canvas/Daifugo/popup_node/Result1")) sawResult1 = true;
          // The first result screen waits for its next button.
          if (ui.IsActive("Canvas/Daifugo/popup_node/Result1/btn_next"))
            ui.Tap("Canvas/Daifugo/popup_node/Result1/btn_next");
          if (ui.Find("Canvas/Daifugo/popup_node/Result2")) sawResult2 = true;
          // The second screen waits for its OK.
          if (ui.IsActive("Canvas/Daifugo/popup_node/Result2/btn_ok"))
            ui.Tap("Canvas/Daifugo/popup_node/Result2/btn_ok");
          return InScene("menu") || ui.Find("Canvas/MenuPopup/DialogNetError") != nullptr;
        },
        60 * 600));
  }

  Main* main = nullptr;
  int lost = 0;
  bool sawResult1 = false;
  bool sawResult2 = false;
};

TEST_F(MatchEndTest, TheReportCarriesFourSeatRankingsAndTheResultsLeadToTheMenu) {
  PlayToTheEnd();
  ASSERT_TRUE(InScene("menu"));
  const auto requests = api.server().Requests("endSingleGame");
  ASSERT_EQ(requests.size(), 1u);
  const nlohmann::json& body = requests[0]["request"];
  ASSERT_TRUE(body["seatRankingList"].is_array());
  ASSERT_EQ(body["seatRankingList"].size(), 4u);
  std::vector<int> places;
  for (const auto& seat : body["seatRankingList"])
    places.push_back(seat.value("ranking", 0));
  // Which seat wins is not the point, so the places are sorted; 1, 2, 3, 4 then proves that each
  // place was given exactly once.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
  // The fallback is true, so a report that leaves the flag out fails here instead of passing as a
  // first attempt.
  EXPECT_FALSE(body.value("isRetry", true));
  EXPECT_TRUE(sawResult1);
  EXPECT_TRUE(sawResult2);
  EXPECT_EQ(GameData::Instance().gameTransactionId, 0);
}

// A reply whose places the screens cannot use goes straight to the menu:
// the match is reported (its id cleared) and the player's records are
// those of the reply.
TEST_F(MatchEndTest, AResultNamingASeatOutsideTheTableGoesToTheMenu) {
  const long long coins = GameData::Instance()._userData->coin;
  // The table's seats are 0 to 3, so 7 names none of them; the rest of the reply stays usable, and
  // the coins must still rise.
  api.Amend("endSingleGame", R"({"ranking1stIndex":7})");
  PlayToTheEnd();
  ASSERT_TRUE(InScene("menu"));
  EXPECT_FALSE(sawResult1);
  EXPECT_EQ(GameData::Instance().gameTransactionId, 0);
  EXPECT_GT(GameData::Instance()._userData->coin, coins);
}

TEST_F(MatchEndTest, FourLostReportsAreSentAgainAndTheFifthShowsTheResults) {
  LoseReplies("endSingleGame", 4);
  PlayToTheEnd();
  ASSERT_TRUE(InScene("menu"));
  // Four lost replies and the one that arrives make five reports, and every one after the first is
  // marked as a retry.
  EXPECT_EQ(RetryFlags(), (std::vector<bool>{false, true, true, true, true}));
  EXPECT_TRUE(sawResult1);
  EXPECT_EQ(GameData::Instance().gameTransactionId, 0);
}

TEST_F(MatchEndTest, FiveLostReportsEndInTheErrorDialogAndItsCloseGoesToTheMenu) {
  LoseReplies("endSingleGame", 5);
  PlayToTheEnd();
  ASSERT_NE(ui.Find("Canvas/MenuPopup/DialogNetError"), nullptr);
  // Five reports are the limit: no sixth is sent after the last loss, and the transaction id stays
  // set because no reply confirmed the end of the match.
  EXPECT_EQ(RetryFlags(), (std::vector<bool>{false, true, true, true, true}));
  EXPECT_FALSE(sawResult1);
  EXPECT_NE(GameData::Instance().gameTransactionId, 0);
  // The tap is tried again on each step until it lands, as the dialog can exist before its button
  // takes a tap.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"); }));
  ASSERT_TRUE(ui.StepUntil([] { return InScene("menu"); }));
}

}  // namespace
