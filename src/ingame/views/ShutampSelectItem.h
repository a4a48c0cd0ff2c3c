/*
 * Declares a button that takes its stamp id and tap callback in Init, then polls for its picture
 * until isLoaded is set.
 */
#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Button;
class Image;
}  // namespace engine

namespace mallowfen::daifugo {

// One stamp button of the selector; an empty slot (id 0) never shows.
class ShutampSelectItem : public engine::Component {
 public:
  using OnClick = std::function<void(int shutampId)>;

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> shutamp;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Animator> rootAnimator;
  int shutampId = 0;
  // Set once Update has obtained the sprite and cleared by Init, so a reused item fetches its new
  // stamp's picture.
  bool isLoaded = false;
  OnClick onClick;
  engine::Color color_disable{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

  void Init(int id, OnClick click);
  void OnTap();
  void SetActive(bool active);
  void SetEnable(bool enable);
  void In();
  void Out();

 protected:
  void Update() override;
};

}  // namespace mallowfen::daifugo
