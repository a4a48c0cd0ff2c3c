#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
}

namespace mallowfen::daifugo {

class HonninData;

// An idol's full-screen entrance: her picture, its effect, her name plate
// and team mark, and her voice line 0.1 s in. Parts without a picture hide.
class FxIntroHonnin : public engine::Component {
 public:
  engine::Ref<engine::Image> member;
  engine::Ref<engine::Image> member_ef;
  engine::Ref<engine::Image> member_name;
  engine::Ref<engine::Image> team;

  void Show(const HonninData& data);
};

engine::Template<FxIntroHonnin> FxIntroHonninTemplate();

}  // namespace mallowfen::daifugo
