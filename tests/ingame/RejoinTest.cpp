/*
 * Checks how a match scene starts when it is given the notices of a match already under way. The
 * past notices go into the setup, Game takes it over, and loading the scene replays them. Whether
 * a period has begun among them decides between rebuilding the table and showing the deal. The
 * tests read the outcome from the scene's phase, the calls its views recorded and the music
 * playing.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ingame/DaifugoScene.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/MemberInfoView.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"
#include "services/audio/AudioManager.h"

namespace {

using mallowfen::daifugo::Command;
using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::Game;
using mallowfen::daifugo::IngameSound;
using mallowfen::daifugo::NoticeBeginPeriod;
using mallowfen::daifugo::NoticeDealCard;
using mallowfen::daifugo::NoticeTurnPlayer;
using mallowfen::daifugo::OchimodoriSetup;
using PHASE = DaifugoScene::PHASE;
using Deck = std::array<std::vector<int>, 4>;

// Seven cards for each seat, above the five at which the music changes, so a test that shortens
// one hand alone decides the track.
const Deck kFull = {std::vector<int>{101, 102, 103, 104, 105, 106, 107},
                    std::vector<int>{201, 202, 203, 204, 205, 206, 207},
                    std::vector<int>{301, 302, 303, 304, 305, 306, 307},
                    std::vector<int>{401, 402, 403, 404, 405, 406, 407}};

// A rejoined online match: the past notices replayed when the scene starts.
class RejoinTest : public MatchSceneFixture {
 protected:
  // Game must accept the setup before the scene loads, because the scene reads the past notices
  // from it as it starts. The id user1 is the one given to seat 1, matching guideMemberId. The
  // helper returns void because the ASSERT macros require it.
  void Rejoin(std::vector<std::shared_ptr<Command>> past) {
    OchimodoriSetup setup;
    for (int i = 0; i < 4; ++i) {
      mallowfen::daifugo::SeatInfo seat;
      seat.userId = "user" + std::to_string(i);
      seat.playerName = "seat" + std::to_string(i);
      setup.noticeMatchingComplete.memberInfoList.push_back(seat);
    }
    setup.noticeMatchingComplete.guideMemberId = 1;
    setup.commandList = std::move(past);
    setup.remainChoukoTime = 12;
    mallowfen::daifugo::MatchUserData user;
    user.encryptUserId = "user1";
    ASSERT_TRUE(Game::Instance().InitOchimodori(std::move(setup), user));
    scene = LoadMatch();
    ASSERT_NE(scene, nullptr);
  }
  bool Playing(const AudioBgmInfoPtr& bgm) {
    // The null check keeps a missing track from matching when no music plays at all.
    return AudioManager::Instance()->currentBGM == bgm && bgm != nullptr;
  }

  DaifugoScene* scene = nullptr;
};

TEST_F(RejoinTest, AfterTheFirstPeriodTheTableIsRebuiltAtOnceWithoutAnimation) {
  Rejoin({std::make_shared<NoticeDealCard>(1, kFull), std::make_shared<NoticeBeginPeriod>(2),
          std::make_shared<NoticeTurnPlayer>(3, 2, mallowfen::daifugo::DaifugoConst::HandType::FREE,
                                             0)});
  frames.Step();
  EXPECT_EQ(scene->phase, PHASE::PLAY);
  EXPECT_FALSE(scene->pauseEvent);
  EXPECT_TRUE(scene->deckView->Saw("Refreash"));
  EXPECT_TRUE(scene->memberInfoView->Saw("Refresh"));
  EXPECT_FALSE(scene->deckView->Saw("StartDealCard true"));
  // The remaining time of 12 given in the setup becomes the time limit in force.
  EXPECT_FLOAT_EQ(Game::Instance().timeLong, 12);
  EXPECT_EQ(scene->instanceIntroduction.get(), nullptr);
  // The last past notice is played through the queue.
  EXPECT_EQ(Game::Instance().lastCommandIndex, 3);
  EXPECT_TRUE(Playing(IngameSound::Instance()->bgm1));
}

TEST_F(RejoinTest, BeforeTheFirstPeriodTheDealIsShownAtOnceAndTheQueueGoesOn) {
  Rejoin({std::make_shared<NoticeDealCard>(1, kFull)});
  frames.Step(3);
  EXPECT_EQ(scene->phase, PHASE::PLAY);
  EXPECT_FALSE(scene->deckView->Saw("Refreash"));
  EXPECT_TRUE(scene->deckView->Saw("StartDealCard true"));
  EXPECT_FALSE(scene->deckView->Saw("StartDealCard false"));
}

// The second track needs a smallest hand of five cards or fewer. An empty hand is left out of the
// comparison: counted as 0 it would pick the second track, but the other seats' seven cards keep
// the first.
TEST_F(RejoinTest, MusicTrackFollowsTheSmallestHand) {
  struct Case {
    const char* name;
    std::vector<int> smallest;
    bool second;
  };
  const Case cases[] = {
      {"one card", {101}, true},
      {"five cards", {101, 102, 103, 104, 105}, true},
      {"six cards", {101, 102, 103, 104, 105, 106}, false},
      {"a seat already out", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deck deck = kFull;
    deck[2] = c.smallest;
    // Silence first, or the track left by the previous case could satisfy the check.
    AudioManager::Instance()->StopBGM();
    // The last past notice goes through the queue, so a second NoticeBeginPeriod leaves the first
    // among those replayed.
    Rejoin({std::make_shared<NoticeDealCard>(1, deck), std::make_shared<NoticeBeginPeriod>(2),
            std::make_shared<NoticeBeginPeriod>(3)});
    frames.Step();
    IngameSound* sound = IngameSound::Instance();
    EXPECT_TRUE(Playing(c.second ? sound->bgm2 : sound->bgm1));
    // Leaves the match scene before the next case loads a new one; the scene pointer is stale
    // until Rejoin sets it again.
    engine::SceneManager::LoadSceneImmediate("menu");
    frames.Step();
  }
}

}  // namespace
