#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/GameDataFixture.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/media/IngameAssets.h"
#include "ingame/media/IngameSound.h"
#include "match/Game.h"
#include "match/GameSetup.h"
#include "services/audio/AudioManager.h"
#include "support/UiDriver.h"

// One match view on a headless canvas over the fixed clock, with the match's
// shared pictures and sounds, and four seats of an offline match (the local
// player at seat `me`). Package downloads are off unless a test turns them on.
class ViewFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    engine::Node& shared = engine::SceneManager::CreateRoot("Shared");
    assets = &shared.AddComponent<mallowfen::daifugo::IngameAssets>();
    sound = &shared.AddComponent<mallowfen::daifugo::IngameSound>();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    GameData::Instance().enableDownloadBundle = false;
  }

  void TearDown() override {
    mallowfen::daifugo::Game::Instance().EndGame();
    GameDataFixture::TearDown();
  }

  // Four seats named "seat0".."seat3"; `edit` may change each before the
  // match is set up.
  template <class Edit>
  void Seats(int me, Edit edit) {
    mallowfen::daifugo::SinglePlaySetup setup;
    setup.guideMemberId = 1;
    for (int i = 0; i < 4; ++i) {
      mallowfen::daifugo::SeatInfo seat;
      seat.playerId = i == me ? 0 : 100 + i;
      seat.playerName = "seat" + std::to_string(i);
      edit(i, seat);
      setup.memberInfoList.push_back(seat);
    }
    ASSERT_TRUE(mallowfen::daifugo::Game::Instance().InitSinglePlay(setup, {}));
  }
  void Seats(int me = 0) {
    Seats(me, [](int, mallowfen::daifugo::SeatInfo&) {});
  }

  mallowfen::daifugo::Game& game() { return mallowfen::daifugo::Game::Instance(); }

  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  support::UiDriver ui{app, frames};
  engine::Node* canvas = nullptr;
  mallowfen::daifugo::IngameAssets* assets = nullptr;
  mallowfen::daifugo::IngameSound* sound = nullptr;
};
