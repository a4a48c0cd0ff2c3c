/*
 * Draws the badge of a class, either at once or in the middle of the class-up animation. Init
 * draws directly, while DoClassup only stores the next class and fires the trigger; DoChangeImage
 * then draws the stored class when the clip's event arrives.
 */
#include "ingame/views/ResultGP/Result_gp_classup.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"

namespace mallowfen::daifugo {

namespace {

void Put(const engine::Ref<engine::Image>& image, const std::vector<engine::SpritePtr>& sprites,
         int index) {
  engine::Image* img = image.get();
  // A missing image or an index outside the list leaves the present picture as it is.
  if (!img || index < 0 || index >= static_cast<int>(sprites.size())) return;
  img->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace

std::pair<int, int> Result_gp_classup::ImageIndex(GP_CLASS c) {
  switch (c) {
    // S uses the last picture and a glow of its own; A to C share glow 1, D to F glow 2.
    case GP_CLASS::S:
      return {6, 0};
    case GP_CLASS::A:
      return {0, 1};
    case GP_CLASS::B:
      return {1, 1};
    case GP_CLASS::C:
      return {2, 1};
    case GP_CLASS::D:
      return {3, 2};
    case GP_CLASS::E:
      return {4, 2};
    case GP_CLASS::F:
      return {5, 2};
    default:
      return {0, 0};
  }
}

void Result_gp_classup::Init(GP_CLASS c) {
  currentClass = c;
  // A trigger still waiting from before would play a class-up over the fresh badge.
  if (engine::Animator* a = animator.get()) a->ResetTrigger("classup");
  SetupImage(c);
}

void Result_gp_classup::DoClassup(GP_CLASS next) {
  nextClass = next;
  if (engine::Animator* a = animator.get()) a->SetTrigger("classup");
}

void Result_gp_classup::DoChangeImage() {
  SetupImage(nextClass);
}

void Result_gp_classup::SetupImage(GP_CLASS c) {
  const auto [index, glow] = ImageIndex(c);
  Put(icon_class, sprite_class, index);
  Put(icon_class_ef, sprite_class_ef, glow);
  if (!sprite_class_tx.empty()) {
    Put(icon_class_tx, sprite_class_tx, index);
    Put(icon_class_tx_ef, sprite_class_tx, index);
  }
}

}  // namespace mallowfen::daifugo
