#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "services/audio/SoundClip.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

class GeininData;

// An entertainer's full-screen entrance: picture, name and work (plain
// text), with its sound 0.3 s in.
class FxIntroGeinin : public engine::Component {
 public:
  engine::Ref<engine::Image> member;
  engine::Ref<engine::Text> tx_name;
  engine::Ref<engine::Text> tx_category;
  SoundClip seGeininShow;

  void Show(const GeininData& data);
};

engine::Template<FxIntroGeinin> FxIntroGeininTemplate();

}  // namespace mallowfen::daifugo
