#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstStamp;
namespace engine {
class Image;
}  // namespace engine

// A slot of the stamp deck shown: the stamp's picture over its backing,
// nothing while empty.
class SyutampDeckItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgSyutamp;
  engine::Ref<engine::Image> imgNoen;  // the empty slot's look, the template's alone
  engine::Ref<engine::Image> imgBack;
  std::shared_ptr<MstStamp> mst;  // none when empty

  void SetSyutampData(std::shared_ptr<MstStamp> mst);
  void LoadSyutampImage();

 private:
  int loadNo_ = 0;  // the picture request in force: an answer to an older one is dropped
};

// "SyutampDeckItem": "imgNoen", "imgBack", "imgSyutamp", "imgFrame" (the
// selection frame, driven by the editor's template).
engine::Template<SyutampDeckItem> SyutampDeckItemTemplate();
