#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class GachaReward;
class GachaOmakeItem;

// The bonus rewards that came with a draw, shown after its result.
class GachaOmake : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<engine::Node> goParent;
  engine::Template<GachaOmakeItem> omakeItem;
  OnFinish onFinish;

  void ShowOmake(std::shared_ptr<std::vector<std::shared_ptr<GachaReward>>> omakeList,
                 OnFinish onFinish);
  void OnClose();

 private:
  bool answered_ = false;
};

// "goParent" (rows "item{n}"), "btnClose".
engine::Template<GachaOmake> GachaOmakeTemplate();
