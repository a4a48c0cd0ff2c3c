#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "services/audio/AudioClipInfo.h"

namespace mallowfen::daifugo {

// The entrance of an idol's own account: her pictures, name plate, team
// mark and voice line, from her package and the team-mark package. A
// package that does not come back leaves its parts empty.
class HonninData {
 public:
  static constexpr int kEntranceVoice = 6;

  explicit HonninData(int memberId);
  ~HonninData();
  HonninData(const HonninData&) = delete;
  HonninData& operator=(const HonninData&) = delete;

  int memberId = 0;
  int voiceNo = 0;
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

 private:
  bool held_ = false;  // the member's package arrived and is held
  // Answers check it: none once the data is gone or unloaded.
  std::shared_ptr<HonninData*> self_ = std::make_shared<HonninData*>(this);
};

}  // namespace mallowfen::daifugo
