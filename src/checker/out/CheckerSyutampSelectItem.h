#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MstStamp;

namespace OutGameChecker {

// One entry of the stamp checker: the stamp's picture and its id.
class CheckerSyutampSelectItem : public engine::Component {
 public:
  engine::Image* imgSyutamp = nullptr;  // hidden until its picture arrives
  engine::Text* txtId = nullptr;

  void SetData(std::shared_ptr<MstStamp> mstStamp);
};

// Nodes "imgSyutamp", "txtId".
engine::Template<CheckerSyutampSelectItem> CheckerSyutampSelectItemTemplate();

}  // namespace OutGameChecker
