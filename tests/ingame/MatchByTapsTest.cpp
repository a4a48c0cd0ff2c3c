#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

  // The first card of the hand that can still be chosen, or none.
  static TrumpCard* FirstChoosable(PlayerDeckView& hand) {
    for (TrumpCard* c : hand.deck)
      if (c && c->selectable && !c->selected) return c;
    return nullptr;
  }

  // One move of the player: the first card that can be chosen, completed
  // by further taps until a play forms, then the play button; else pass.
  void MakeMove() {
    PlayerDeckView& hand = Hand();
    for (int guard = 0; guard < 15 && !hand.matchedHand; ++guard) {
      TrumpCard* pick = FirstChoosable(hand);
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
      TrumpCard* pick = FirstChoosable(hand);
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

// The walk's preset: the player is Daifugo with four 5s, two 8s and the
// diamond 3. Every card the table shows in the player's hand is one the
// match state gives it, after the trade too.
TEST_F(MatchByTapsTest, TheScriptedMovesTradeCutAndRevolt) {
  SetUpOffline(0, {1, 5, 2, 4},
               {"103|203|303|403|106|206|101|401|102|202|107|111|112|113",
                "310|311|110|306|1001|307|410|407|308|208|213|411|413|404",
                "108|312|201|207|212|204|104|313|305|406|304|211|205",
                "402|412|210|408|209|109|301|405|105|409|309|302|1002"});
  scene = LoadMatch();
  ASSERT_NE(scene, nullptr);
  // Each move: the cards to tap, then the exchange or play button; "pass".
  const std::vector<std::vector<int>> moves = {{102, 202},           {401}, {106},
                                               {103, 203, 303, 403}, {112}, {}};
  std::size_t next = 0;
  auto shown = [&] {
    std::vector<int> ids;
    for (TrumpCard* c : Hand().deck)
      if (c && c->node().activeInHierarchy()) ids.push_back(c->cardId);
    std::sort(ids.begin(), ids.end());
    std::vector<int> held = mallowfen::daifugo::Game::Instance().players[0]->deck;
    std::sort(held.begin(), held.end());
    return ids == held;
  };
  for (int frame = 0; frame < 60 * 300 && next < moves.size(); ++frame) {
    ui.Step();
    ASSERT_NE(DaifugoScene::Instance(), nullptr);
    PlayerDeckView& hand = Hand();
    const bool turn = hand.isSelectingDropCard && scene->isDuringSelectHand && !hand.isDragging;
    const bool trade = hand.isSelectingTradeCard && scene->isDuringSelectTrade;
    if (!turn && !trade) continue;
    if (next > 0) {
      EXPECT_TRUE(shown()) << "before move " << next;
    }
    if (next == 3) {
      EXPECT_EQ(scene->deckView->Count("ClearField"), 1) << "the 8 cuts";
    }
    const std::vector<int>& move = moves[next++];
    if (move.empty()) {
      ASSERT_TRUE(ui.Tap(hand.button_pass_normal->node()));
      continue;
    }
    for (int id : move) {
      TrumpCard* c = scene->deckView->GetCard(id);
      ASSERT_NE(c, nullptr);
      if (!c->selected) {
        ASSERT_TRUE(TapCard(*c)) << id;
      }
    }
    if (trade) {
      ASSERT_TRUE(ui.Tap(hand.button_exchange->node()));
    } else {
      ASSERT_TRUE(hand.matchedHand.has_value()) << "move " << next - 1;
      ASSERT_TRUE(ui.Tap(hand.button_drop->node()));
    }
  }
  EXPECT_EQ(next, moves.size());
  EXPECT_TRUE(mallowfen::daifugo::Game::Instance().isKakumei);
  for (int seat = 1; seat < 4; ++seat)
    EXPECT_TRUE(scene->deckView->Saw("ReadyTradeCard " + std::to_string(seat) +
                                     (seat == 1 ? " 2 show" : " 1")))
        << seat;
}

}  // namespace
