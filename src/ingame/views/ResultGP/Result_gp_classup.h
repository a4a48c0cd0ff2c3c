#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/GameResult.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace mallowfen::daifugo {

// The grand-prix class badge: the class picture, its glow and its caption,
// and the class-up animation ("classup"), which changes the pictures to the
// next class part-way through (DoChangeImage).
class Result_gp_classup : public engine::Component {
 public:
  using GP_CLASS = GameResult::GpClassUp::GP_CLASS;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Image> icon_class;
  std::vector<engine::SpritePtr> sprite_class;
  engine::Ref<engine::Image> icon_class_ef;
  std::vector<engine::SpritePtr> sprite_class_ef;
  engine::Ref<engine::Image> icon_class_tx;
  engine::Ref<engine::Image> icon_class_tx_ef;
  std::vector<engine::SpritePtr> sprite_class_tx;
  GP_CLASS currentClass = GP_CLASS::NONE;
  GP_CLASS nextClass = GP_CLASS::NONE;

  // The picture indices of a class: {class and caption, glow}.
  static std::pair<int, int> ImageIndex(GP_CLASS c);

  void Init(GP_CLASS c);
  void DoClassup(GP_CLASS next);
  // Called by the class-up animation when the badge changes.
  void DoChangeImage();
  void SetupImage(GP_CLASS c);
};

}  // namespace mallowfen::daifugo
