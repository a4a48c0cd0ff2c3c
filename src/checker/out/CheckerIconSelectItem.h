#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class MstIcon;

namespace OutGameChecker {

// One entry of the icon checker: the player icon's picture and its id; a
// tap hands the icon to the popup.
class CheckerIconSelectItem : public engine::Component {
 public:
  using OnClickIcon = std::function<void(std::shared_ptr<MstIcon> mstIcon)>;

  engine::Image* icon_face = nullptr;  // hidden until its picture arrives
  engine::Text* txtId = nullptr;
  OnClickIcon onClickIcon;
  std::shared_ptr<MstIcon> mstIcon;

  void SetData(std::shared_ptr<MstIcon> mstIcon, OnClickIcon onClickIcon);
  void OnClick();
};

// Nodes "icon_face" (the tap target), "txtId".
engine::Template<CheckerIconSelectItem> CheckerIconSelectItemTemplate();

}  // namespace OutGameChecker
