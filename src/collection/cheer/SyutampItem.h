#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstStamp;
namespace engine {
class Image;
}  // namespace engine

// A cell of the stamp editor's list: an owned stamp's picture, the new badge
// and the mark of the deck shown; a tap hands the stamp to the editor.
class SyutampItem : public engine::Component {
 public:
  using OnSelectItem = std::function<void(std::shared_ptr<MstStamp>)>;

  engine::Ref<engine::Image> imgSyutamp;
  engine::Ref<engine::Image> imgSet;
  engine::Ref<engine::Image> imgSelect;  // the template's alone
  engine::Ref<engine::Image> imgNew;
  std::shared_ptr<MstStamp> mst;
  OnSelectItem onSelectItem;

  void SetSyutampData(std::shared_ptr<MstStamp> mst, bool isSet, bool isNew,
                      OnSelectItem onSelectItem);
  void SetSyutamp();
  void ActiveSetIcon(bool b);
  void OnSelect();

 private:
  int loadNo_ = 0;
};

// "SyutampItem": "btnItem", "imgSyutamp", "imgSelect", "imgSet", "imgNew".
engine::Template<SyutampItem> SyutampItemTemplate();
