#pragma once

#include <memory>

#include "checker/in/HonninData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {
class FxView;
}

namespace mallowfen::daifugo::InGameChecker {

class CheckerFxIntroHonnin;
class CheckerInGameDaifugoMenu;
class CheckerNavigationView;

// The in-game checker scene "Checker_In": for the member chosen in the menu
// it plays the match's nine cut-ins, the entrance of an idol playing in
// person and her guide pictures, from master data and packages only.
class CheckerDaifugoScene : public engine::Component {
 public:
  using HonninData = InGameChecker::HonninData;

  static constexpr float kHonninWait = 0.5f;
  static constexpr float kVoiceDelay = 0.6f;

  engine::Ref<FxView> fxView;
  engine::Ref<CheckerNavigationView> navigationView;
  engine::Ref<CheckerInGameDaifugoMenu> checkerInGameDaifugogMenu;
  engine::Ref<engine::Node> popup_node;
  engine::Template<CheckerFxIntroHonnin> prefabCheckerFxIntroHonnin;

  void SetMember(int memberId);
  // Codes 0..8, in the order revolution, revolution return, 8-cut, spade-3
  // return, lock, strict lock, stairs, foul finish, capital fall; any other
  // code does nothing.
  void ShowCutIn(int cutin);
  void ShowHonnin(int memberId);

  // The team plates' package, held once for the scene's life.
  const std::shared_ptr<HonninData::TeamHold>& teamHold() const { return teamHold_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DoKakumei();
  engine::Routine DoKakumeiKaeshi();
  engine::Routine DoHachigiri();
  engine::Routine DoSupesanKaeshi();
  engine::Routine DoShibari(bool isGekishiba);
  engine::Routine DoKaidan();
  engine::Routine DoHansoku();
  engine::Routine DoMiyakoOchi();
  // Plays one cut-in, waits its time and clears the view.
  engine::Routine Cutin(float (FxView::*show)());
  engine::Routine waitFxHonnin(float wait, engine::Ref<CheckerFxIntroHonnin> fxHonnin);

  std::shared_ptr<HonninData::TeamHold> teamHold_ = std::make_shared<HonninData::TeamHold>();
};

// "CheckerIn": the backdrop, the cut-in view "FxView", the guide view
// "CheckerNavigationView", the menu "CheckerInGameDaifugoMenu" and
// "popup_node" for the entrance effects, in drawing order.
engine::Template<CheckerDaifugoScene> CheckerDaifugoSceneTemplate();

// The whole scene on `canvas`: the checker, the popup layer and the curtain.
CheckerDaifugoScene& BuildCheckerInScene(engine::Node& canvas);

}  // namespace mallowfen::daifugo::InGameChecker
