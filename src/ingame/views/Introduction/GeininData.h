#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace mallowfen::daifugo {

// The entrance of an entertainer's account: picture, name and work.
class GeininData {
 public:
  explicit GeininData(int memberId);

  int loadingCnt = 0;
  engine::SpritePtr sprite_geinin;
  std::string txt_name;
  std::string txt_desc;
  int memberId = 0;

  void LoadResource();
  void UnloadResource() {}

 private:
  std::shared_ptr<GeininData*> self_ = std::make_shared<GeininData*>(this);
};

}  // namespace mallowfen::daifugo
