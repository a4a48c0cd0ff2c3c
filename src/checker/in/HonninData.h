#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "services/audio/AudioClipInfo.h"

namespace mallowfen::daifugo::InGameChecker {

// What one entrance effect needs: the member's picture, its effect layer,
// her name plate and voice line from "fxhonnin{id}", and the four team
// plates from "fxhonnin_team". The member's package is released once, by
// UnloadResource or with the data, and only when it came; one that arrives
// after that goes back at once. The team package is held once by a
// TeamHold that its owner (the scene) keeps for its life: every later load
// gives its own reference back as soon as it arrives.
class HonninData {
 public:
  static constexpr int kVoiceNo = 6;
  static constexpr const char* kMemberBundleFormat = "fxhonnin{0}";
  static constexpr const char* kTeamBundle = "fxhonnin_team";

  // One reference of the team package, released when the hold goes.
  class TeamHold {
   public:
    TeamHold() = default;
    TeamHold(const TeamHold&) = delete;
    TeamHold& operator=(const TeamHold&) = delete;
    ~TeamHold();
    bool held = false;
  };

  HonninData(int memberId, std::weak_ptr<TeamHold> teamHold);
  ~HonninData();
  HonninData(const HonninData&) = delete;
  HonninData& operator=(const HonninData&) = delete;

  int memberId = 0;
  int voiceNo = kVoiceNo;
  int teamType = 0;
  int loadingCnt = 0;
  AudioClipInfoPtr voice;
  engine::SpritePtr sprite_member;
  engine::SpritePtr sprite_member_ef;
  engine::SpritePtr sprite_member_tx;
  engine::SpritePtr spr_team1;
  engine::SpritePtr spr_team2;
  engine::SpritePtr spr_team3;
  engine::SpritePtr spr_team4;
  std::string assetBundleName;

  void LoadResource();
  void UnloadResource();
  // Whether the member's package arrived and is still held.
  bool holding() const { return held_; }

 private:
  void LoadMember();
  void LoadTeam();

  std::weak_ptr<TeamHold> teamHold_;
  bool held_ = false;
  // Answers check it: none once the data is gone.
  std::shared_ptr<HonninData*> self_ = std::make_shared<HonninData*>(this);
};

}  // namespace mallowfen::daifugo::InGameChecker
