#pragma once

#include <array>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo::InGameChecker {

class CheckerDaifugoScene;

// The chosen member's eight guide pictures, one at a time with its number.
// The pictures come from her guide package; a member change gives the
// earlier member's package back (when it came), and a package that arrives
// for a member no longer shown is given back and ignored. The speech window
// follows the match's guide switch every frame.
class CheckerNavigationView : public engine::Component {
 public:
  static constexpr std::array<const char*, 8> types = {"A", "B", "C", "D", "E", "F", "G", "H"};
  static constexpr const char* kBundleFormat = "guidemember{0}";
  static constexpr const char* kSpriteFormat = "guide_{0}_{1}";
  static constexpr const char* kCaptionFormat = "【ガイド画像No {0}】";

  engine::Ref<engine::Node> serifWindow;
  engine::Ref<engine::Image> image_guide;
  engine::Ref<engine::Text> text_guide;
  engine::Ref<CheckerDaifugoScene> scene;
  int memberId = 0;
  std::array<engine::SpritePtr, types.size()> guideSprites;
  int imageId = 0;
  int guideIndex = 0;
  std::string assetBundleName;

  void Init(CheckerDaifugoScene* scene, int memberId);
  void SetGuide(int guideIndex);
  void OnNextGuide();

  // Whether the package named by assetBundleName arrived and is held.
  bool holding() const { return holding_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadResorce();
  void ReleasePackage();
  void ShowSlot(int slot);

  int request_ = 0;  // numbers each request; answers of older ones are dropped
  bool holding_ = false;
};

// "CheckerNavigationView": the guide picture "image_guide", the speech
// window "serifWindow" with the caption "text_guide", and "btnNextGuide".
engine::Template<CheckerNavigationView> CheckerNavigationViewTemplate();

}  // namespace mallowfen::daifugo::InGameChecker
