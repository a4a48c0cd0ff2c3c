#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace mallowfen::daifugo {

class FxIntroGeinin;
class FxIntroHonnin;
class GeininData;
class HonninData;
class IntroductionViewItem;

// The players' introduction before a new match is dealt: the four seats'
// cards (offline all at once; online one by one in seat order, an idol's own
// account with her full-screen entrance), then the count-up of their deck
// strengths, then they leave. Not made for a rejoin.
class IntroductionView : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  std::array<engine::Ref<IntroductionViewItem>, 4> members;  // by screen seat
  engine::Template<FxIntroHonnin> prefabFxIntroHonnin;
  engine::Template<FxIntroGeinin> prefabFxIntroGeinin;
  std::vector<engine::SpritePtr> sprite_classes;  // 0: no class, 1..5
  OnFinish onFinish;
  std::array<std::unique_ptr<HonninData>, 4> honninData;
  std::array<std::unique_ptr<GeininData>, 4> geininData;
  bool isBusy = false;
  bool isMultiplay = false;
  float maxSp = 0;

  IntroductionView();
  ~IntroductionView() override;

  void Init();
  bool isReady() const;
  void Show(OnFinish finish);
  void UnloadResource();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine Sequence();
};

// "IntroductionView": the four items "item0".."item3" by screen seat.
engine::Template<IntroductionView> IntroductionViewTemplate();

}  // namespace mallowfen::daifugo
