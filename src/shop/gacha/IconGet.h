#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}
class winPrize;
class IconGetItem;

// The result of an icon draw: the icons drawn, each marked when new, and
// the emeralds the draw brought. Its exchange button sends the player, on
// the way back to the menu, to the emerald shop.
class IconGet : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<engine::Node> goParent;
  engine::Template<IconGetItem> iconItem;
  engine::Text* txtInfo = nullptr;
  OnFinish onFinish;

  void Show(std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> prizeList, int getKiramekiPt,
            OnFinish onFinish);
  void OnClose();
  void OnExchange();

 private:
  bool answered_ = false;  // the first press answers; later ones do nothing
};

// Laid out for one icon ("IconGetSingle") or up to ten ("IconGetSeveral"):
// "goParent", "txtInfo", "btnClose", "btnExchange".
engine::Template<IconGet> IconGetSingleTemplate();
engine::Template<IconGet> IconGetSeveralTemplate();
