// The conductor's check of a match result before its first screen: a result
// whose places do not name the four seats once each, or with a grand-prix
// event but no class entry, leaves for the menu; what the reply refreshed
// stays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "foundation/JSONObject.h"
#include "ingame/MatchSceneFixture.h"
#include "match/GameResult.h"

namespace {

using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::GameResult;

class ResultCheckTest : public MatchSceneFixture {
 protected:
  // The result as the reply gives it, read the way the conductor reads it.
  static std::shared_ptr<GameResult> Parse(const std::string& places, const std::string& extra) {
    const std::string text =
        "{" + places + extra +
        R"(, "playerRankList": [], "userData": {"playerName": "Ren", "coin": 4321}})";
    auto result = std::make_shared<GameResult>();
    result->ParseJson(mallowfen::JSONObject::Create(text, -2, false, false));
    return result;
  }
};

TEST_F(ResultCheckTest, ABadResultLeavesForTheMenuWithTheRecordsRefreshed) {
  const std::string good =
      R"("ranking1stIndex": 2, "ranking2ndIndex": 0, "ranking3rdIndex": 3, "ranking4thIndex": 1)";
  struct Case {
    const char* name;
    std::string places;
    std::string extra;
    bool shown;
  } cases[] = {
      {"a good result", good, "", true},
      {"a grand prix with its class", good,
       R"(, "basicEventType": 9, "gpClassUpList": [{"classType": 4, "breforeExp": 0,
          "afterExp": 10, "maxExp": 100, "rewardList": []}])",
       true},
      {"seat 7",
       R"("ranking1stIndex": 7, "ranking2ndIndex": 0, "ranking3rdIndex": 3, "ranking4thIndex": 1)",
       "", false},
      {"a seat twice",
       R"("ranking1stIndex": 2, "ranking2ndIndex": 2, "ranking3rdIndex": 3, "ranking4thIndex": 1)",
       "", false},
      {"no places", R"("getCoin": 10)", "", false},
      {"a grand prix without a class", good, R"(, "basicEventType": 9, "gpClassUpList": [])",
       false},
  };
  for (const Case& c : cases) {
    SetUpOffline();
    DaifugoScene* scene = LoadMatch();
    ASSERT_NE(scene, nullptr) << c.name;
    ASSERT_TRUE(ui.StepUntil([&] { return CurtainOpen(); })) << c.name;
    if (auto user = GameData::Instance()._userData) user->coin = 1;
    scene->ShowResult1(Parse(c.places, c.extra));
    frames.Step();
    ASSERT_NE(GameData::Instance()._userData, nullptr) << c.name;
    EXPECT_EQ(GameData::Instance()._userData->coin, 4321) << c.name;
    if (c.shown) {
      EXPECT_NE(ui.Find("Canvas/Daifugo/popup_node/Result1"), nullptr) << c.name;
      EXPECT_FALSE(InMenu()) << c.name;
    } else {
      EXPECT_EQ(ui.Find("Canvas/Daifugo/popup_node/Result1"), nullptr) << c.name;
      EXPECT_TRUE(ui.StepUntil([&] { return InMenu(); }, 600)) << c.name;
    }
    engine::SceneManager::LoadSceneImmediate("menu");
    frames.Step();
    mallowfen::daifugo::Game::Instance().EndGame();
  }
}

}  // namespace
