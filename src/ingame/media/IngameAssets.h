#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Singleton.h"

namespace mallowfen::daifugo {

// The pictures the match views share, loaded when the match starts: each
// seat's player icon, the match's stamps and the guide member's eight guide
// pictures. The conductor waits for isReady (at most 5 s).
class IngameAssets
    : public engine::Singleton<IngameAssets, engine::Component, engine::Keep::Scene> {
 public:
  static constexpr const char* kShutampBundle = "iconshutamp";
  static constexpr const char* kShutampAsset = "icon_shutamp_{0}";
  static constexpr const char* kMemberBundle = "guidemember{0}";
  static constexpr const char* guideSpritePrefix = "ABCDEFGH";
  static constexpr const char* FMT_GUIDE = "guide_{0}_{1}";

  engine::SpritePtr spriteIconFaceDefault;
  std::map<int, engine::SpritePtr> spriteIconFaces;
  std::map<int, engine::SpritePtr> spriteShutamp;
  std::optional<std::array<engine::SpritePtr, 8>> guideSprite;
  int loadingCnt = 0;

  void Init();
  bool isReady() const { return loadingCnt <= 0; }

  engine::SpritePtr GetIconFace(int iconId) const;
  engine::SpritePtr GetShutamp(int shutampId) const;
  engine::SpritePtr GetGuideSprite(int index) const;

 private:
  void LoadIconFace(int iconId);
  void LoadShutamp();
  void LoadMemberAsset(int memberId);
};

}  // namespace mallowfen::daifugo
