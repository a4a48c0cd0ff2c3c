#pragma once

#include <string>

#include "engine/scene/Singleton.h"
#include "engine/scene/Template.h"

namespace engine {
class Animator;
}

// The scene curtain of the loaded scene (`SceneChanger::Instance()`, the one
// made last): it closes over the old scene, the next scene is loaded once it
// is fully closed, and the new scene opens its own curtain when it is ready.
// Input is off while the curtain moves, and after Close until the next Open.
//
// The curtain's parts are the children of the changer's node; its animator
// (on the same node, may be absent: then every change is immediate) has the
// bools "open" and "immidiate" and the states named by state_name_stay_open
// and state_name_stay_close.
class SceneChanger : public engine::SceneSingleton<SceneChanger> {
 public:
  enum MODE { STAY_OPEN = 0, STAY_CLOSE = 1, OPEN = 2, CLOSE = 3 };

  static constexpr float kMoveSeconds = 0.35f;

  std::string state_name_stay_open = "StayOpen";
  std::string state_name_stay_close = "StayClose";
  engine::Animator* animator = nullptr;
  bool isBusy = false;
  MODE mode = STAY_CLOSE;
  std::string nextScene;
  // The engine has one input event system for every scene; the changer
  // records whether it found it when it started.
  bool eventSystem = false;

  void Open(bool immidiate);
  void Close(bool immidiate);
  void CloseAndLoad(const std::string& nextScene);
  // Shows or hides every part of the curtain.
  void ActivateChild(bool b);
  void ActivateEventSystem(bool b);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetAnimatorBools(bool open, bool immidiate);
};

// The development curtain: two halves ("curtain_l", "curtain_r", showing the
// built-in pictures "ui/curtain_l" and "ui/curtain_r", or plain with the
// label "VELT36" where one is missing) that slide apart in 0.35 s, over the
// whole canvas. Without `animated` it has no animator.
engine::Template<SceneChanger> SceneChangerTemplate(bool animated = true);
