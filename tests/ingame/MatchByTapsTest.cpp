#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/canvas/Selectable.h"
#include "engine/render/Camera.h"
#include "ingame/MatchSceneFixture.h"
#include "ingame/Trump/TrumpCard.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/PlayerDeckView.h"

namespace {

using mallowfen::daifugo::DaifugoScene;
using mallowfen::daifugo::PlayerDeckView;
using mallowfen::daifugo::TrumpCard;

std::string ShotPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(DAIFUGO_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

// An offline match in which every move of the player is made by pointer
// taps on the cards as the table camera shows them and on the hand's buttons.
class MatchByTapsTest : public MatchSceneFixture {
 protected:
  PlayerDeckView& Hand() { return *static_cast<PlayerDeckView*>(scene->deckView->views[0]); }

  bool TapCard(TrumpCard& c) {
    engine::Camera* cam = Hand().camera;
    if (!cam) return false;
    engine::Vector3 s = cam->WorldToScreenPoint(c.node().position());
    ui.TapAt({s.x, s.y});
    ui.Step(12);
    return true;
  }

  // One move of the player: the first card that can be chosen, completed
  // by further taps until a play forms, then the play button; else pass.
  void MakeMove() {
    PlayerDeckView& hand = Hand();
    for (int guard = 0; guard < 15 && !hand.matchedHand; ++guard) {
      TrumpCard* pick = nullptr;
      for (TrumpCard* c : hand.deck)
        if (c && c->selectable && !c->selected) {
          pick = c;
          break;
        }
      if (!pick) break;
      TapCard(*pick);
    }
    if (hand.matchedHand) {
      ASSERT_TRUE(ui.Tap(hand.button_drop->node()));
      ++plays;
    } else {
      ASSERT_TRUE(ui.Tap(hand.button_pass_normal->node()));
      ++passes;
    }
  }

  void GiveTrade() {
    PlayerDeckView& hand = Hand();
    for (int guard = 0; guard < 4 && !hand.enableDrag; ++guard) {
      TrumpCard* pick = nullptr;
      for (TrumpCard* c : hand.deck)
        if (c && c->selectable && !c->selected) {
          pick = c;
          break;
        }
      if (!pick) break;
      TapCard(*pick);
    }
    ASSERT_TRUE(ui.Tap(hand.button_exchange->node()));
    ++trades;
  }

  DaifugoScene* scene = nullptr;
  int plays = 0;
  int passes = 0;
  int trades = 0;
};

TEST_F(MatchByTapsTest, ThePlayersOwnMovesByTapsCarryTheMatchToItsEnd) {
  SetUpOffline();
  scene = LoadMatch();
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(ui.StepUntil([&] { return scene->phase == DaifugoScene::PHASE::PLAY; }, 60 * 20));
  bool shotDeal = false;
  int frame = 0;
  auto over = [&] {
    return !DaifugoScene::Instance() || scene->phase == DaifugoScene::PHASE::RESULT;
  };
  for (; frame < 60 * 900 && !over(); ++frame) {
    ui.Step();
    if (over()) break;
    PlayerDeckView& hand = Hand();
    if (hand.isSelectingDropCard && scene->isDuringSelectHand && !hand.isDragging) {
      if (!shotDeal) {
        shotDeal = ui.Screenshot(ShotPath("match_table_turn"));
      }
      MakeMove();
      if (HasFatalFailure()) return;
    } else if (hand.isSelectingTradeCard && scene->isDuringSelectTrade) {
      GiveTrade();
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(plays, 0);
  EXPECT_TRUE(shotDeal);
  EXPECT_TRUE(over()) << "frames " << frame << " plays " << plays << " passes " << passes;
  // Nothing was played for the player automatically.
  EXPECT_FALSE(mallowfen::daifugo::Game::Instance().autoActive);
}

}  // namespace
