#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "match/Game.h"
#include "services/AssetStoreFixture.h"
#include "services/audio/AudioManager.h"
#include "support/UiDriver.h"

// The in-game checker over the real package store (packages are the
// generator's files, put into the cache folder or served by a test), on a
// headless canvas with the sound service, and a small member table:
// members 1, 4, 7 and 10 of the teams 1, 2, 3 and 99, the graduated 13,
// and 20 and 21 of the team codes 0 and 7.
class CheckerInTest : public services_test::AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    MasterData& master = *MasterData::Instance();
    savedMembers_ = master.mstIdolMemberList;
    SetMembers({{1, 1, false},
                {4, 2, false},
                {13, 1, true},
                {7, 3, false},
                {10, 99, false},
                {20, 0, false},
                {21, 7, false}});
    mallowfen::daifugo::Game::Instance().guideActive = true;
    GameData::Instance().selectScene = TitleSceneIds::HOME;
  }

  void TearDown() override {
    if (MasterData* master = MasterData::Instance()) master->mstIdolMemberList = savedMembers_;
    mallowfen::daifugo::Game::Instance().guideActive = true;
    AssetStoreTest::TearDown();
  }

  struct Member {
    int id;
    int team;
    bool graduated;
  };
  static void SetMembers(const std::vector<Member>& members) {
    auto list = std::make_shared<MstIdolMemberList>();
    for (const Member& m : members) {
      auto member = std::make_shared<MstIdolMember>();
      member->memberId = m.id;
      member->memberName = "メンバー" + std::to_string(m.id);
      member->teamType = m.team;
      member->isGraduate = m.graduated;
      list->push_back(member);
    }
    MasterData::Instance()->mstIdolMemberList = list;
  }

  // Frames (with the package decoder settled) until `done`; false when it
  // did not come within `frames`.
  bool Until(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      Settle(1);
      if (done()) return true;
    }
    return false;
  }
  // Game seconds on the fixed 1/60 s clock.
  void Seconds(float seconds) { Settle(static_cast<int>(seconds * 60 + 0.5f)); }

  void QuietSounds() {
    audio->seButton.Stop();
    audio->seCancel.Stop();
  }

  AudioManager* audio = nullptr;
  engine::Node* canvas = nullptr;
  support::UiDriver ui{app, frames};

 private:
  std::shared_ptr<MstIdolMemberList> savedMembers_;
};
