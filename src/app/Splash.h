#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The logo sequence of the "splash" scene: each picture stays 1 s at full
// opacity and fades in and out at 2 alpha units a second (the first one is
// already shown), then "menu" is loaded directly, without the curtain.
class Splash : public engine::Component {
 public:
  enum STATUS { NONE = -1, FADE_IN = 0, WAIT = 1, FADE_OUT = 2 };

  static constexpr float kWaitSeconds = 1.0f;
  static constexpr float kFadeRate = 2.0f;

  STATUS status = NONE;
  engine::Image* imgPaddingTop = nullptr;
  engine::Image* imgPaddingBottom = nullptr;
  engine::Image* imgSplash = nullptr;
  std::vector<engine::SpritePtr> spSplashs;
  float timeNext = 0;
  int index = 0;

  // Drawn over each picture whose built-in file is missing, one per entry
  // of spSplashs; fades with it.
  engine::Text* txtSplash = nullptr;
  std::vector<std::string> captions;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowEntry(int i);
  void SetAlpha(float alpha);
  float Alpha() const;
};

// The splash screen with the built-in logos "splash/logo_01" ("VELT36
// Daifugo") and "splash/logo_02" ("development build").
engine::Template<Splash> SplashTemplate();
