#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstCyalume;
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// A slot of the glowstick deck shown: the glowstick's icon over its backing,
// nothing while empty. The owned count is held and written but kept hidden.
class CyalumeDeckItem : public engine::Component {
 public:
  engine::Ref<engine::Image> imgCyalume;
  engine::Ref<engine::Image> imgBack;
  engine::Ref<engine::Node> goCount;
  engine::Ref<engine::Text> txtCount;
  std::shared_ptr<MstCyalume> cyalume;  // none when empty
  int cyalumeCnt = 0;

  void SetCyalumeData(std::shared_ptr<MstCyalume> cyalume, int cyaCnt);
  void LoadCyalumeImage();

 private:
  int loadNo_ = 0;  // the icon request in force: an answer to an older one is dropped
};

// "CyalumeDeckItem": "imgBack", "imgCyalume", "goCount/txtCount" (hidden),
// "imgFrame" (the selection frame, driven by the editor's template).
engine::Template<CyalumeDeckItem> CyalumeDeckItemTemplate();
