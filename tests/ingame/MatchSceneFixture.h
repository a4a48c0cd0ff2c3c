#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/SceneChanger.h"
#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/DaifugoScene.h"
#include "ingame/DaifugoSceneTemplate.h"
#include "match/Game.h"
#include "match/GameSetup.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"
#include "support/UiDriver.h"

// The "daifugo" scene as the game builds it, on a headless App on the fixed
// clock, over a real sound service and a seeded match source. Offline
// matches come from a start reply's seats; "menu" is a plain stand-in, so a
// match that leaves shows as the menu scene loaded.
class MatchSceneFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Frames);
    engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    engine::SceneManager::Register("daifugo", [] {
      engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.AddComponent<engine::CanvasScaler>();
      mallowfen::daifugo::BuildDaifugoScene(canvas);
    });
    engine::SceneManager::Register("menu", [] { engine::SceneManager::CreateRoot("Menu"); });
    mallowfen::daifugo::MatchRandom::Shared().Seed(20261227);
    // No package server here: the match's pictures are not downloaded.
    GameData::Instance().enableDownloadBundle = false;
  }

  void TearDown() override {
    engine::SceneManager::LoadSceneImmediate("menu");
    frames.Step();
    mallowfen::daifugo::Game::Instance().EndGame();
    GameDataFixture::TearDown();
  }

  // Four seats, the local player in seat `me`, each with `classes` (fugoType
  // 6 - class; 0 for none) and the preset hands when given.
  void SetUpOffline(int me = 0, std::array<int, 4> classes = {0, 0, 0, 0},
                    std::array<std::string, 4> decks = {}) {
    mallowfen::daifugo::SinglePlaySetup setup;
    setup.guideMemberId = 1;
    for (int i = 0; i < 4; ++i) {
      mallowfen::daifugo::SeatInfo seat;
      seat.playerId = i == me ? 0 : 100 + i;
      seat.playerName = "seat" + std::to_string(i);
      seat.iconId = 0;
      const int c = classes[static_cast<std::size_t>(i)];
      seat.fugoType = c >= 1 && c <= 5 ? 6 - c : 0;
      seat.deck = decks[static_cast<std::size_t>(i)];
      setup.memberInfoList.push_back(seat);
    }
    ASSERT_TRUE(mallowfen::daifugo::Game::Instance().InitSinglePlay(setup, {}));
  }

  mallowfen::daifugo::DaifugoScene* LoadMatch() {
    engine::SceneManager::LoadSceneImmediate("daifugo");
    frames.Step();
    return mallowfen::daifugo::DaifugoScene::Instance();
  }

  bool CurtainOpen() const {
    SceneChanger* changer = SceneChanger::Instance();
    auto* scene = mallowfen::daifugo::DaifugoScene::Instance();
    return changer && !changer->isBusy && scene && scene->isReady;
  }

  bool InMenu() const { return engine::SceneManager::activeSceneName() == "menu"; }

  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  support::UiDriver ui{app, frames};
};
