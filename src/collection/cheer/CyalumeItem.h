#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstCyalume;
namespace engine {
class Image;
class Text;
}  // namespace engine

// A cell of the glowstick editor's list: an owned glowstick with its count
// ("x20"), the new badge and the mark of the deck shown; a tap hands the
// glowstick to the editor.
class CyalumeItem : public engine::Component {
 public:
  using OnSelectItem = std::function<void(std::shared_ptr<MstCyalume>)>;

  engine::Ref<engine::Image> imgCyalume;
  engine::Ref<engine::Image> imgSet;
  engine::Ref<engine::Image> imgNew;
  engine::Ref<engine::Text> txtCount;
  std::shared_ptr<MstCyalume> cyalume;
  int cyalumeCnt = 0;
  OnSelectItem onSelectItem;

  void SetSyutampData(std::shared_ptr<MstCyalume> cyalume, int cnt, bool isSet, bool isNew,
                      OnSelectItem onSelectItem);
  void SetCyalume();
  void ActiveSetIcon(bool b);
  void OnSelect();

 private:
  int loadNo_ = 0;
};

// "CyalumeItem": "btnItem", "imgCyalume", "imgSet", "imgNew", "txtCount".
engine::Template<CyalumeItem> CyalumeItemTemplate();
