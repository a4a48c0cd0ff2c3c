#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Text;
}

// The first row of the gacha tab: the diamond pieces held, and the button
// that explains them.
class GachaItemDia : public engine::Component {
 public:
  engine::Text* txtNum = nullptr;

  void Show(int nowCnt, int maxCnt);
  void OnGachaDiaInfo();
};

engine::Template<GachaItemDia> GachaItemDiaTemplate();
