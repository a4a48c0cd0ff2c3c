#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class TouchInput;

namespace mallowfen::daifugo {

struct CyalumeInfo;

// One glowstick button of the selector. A press held for longTapTime
// switches the stick on or off (timed by the button itself; the button grows
// and its shade changes while held); a shorter tap on a lit stick swings the
// player's lit sticks. A stick never used cannot be pressed when it has no id
// or, online, no stock left.
class CyalumeSelectItem : public engine::Component {
 public:
  using OnSwitchCyalume = std::function<void(int index, int cyalumeId, bool on)>;
  using OnShakeCyalume = std::function<void(int index, int cyalumeId)>;

  static constexpr engine::Vector3 scaleNormal{1, 1, 1};
  static constexpr engine::Vector3 scalePress{1.2f, 1.2f, 1.2f};
  static constexpr const char* stateOn = "fx_cyalume_on";
  static constexpr const char* stateOff = "fx_cyalume_off";

  engine::Ref<engine::Animator> mainAnimator;
  engine::Ref<engine::Image> cyalume_bg;
  engine::Ref<engine::Image> cyalume;
  engine::Ref<engine::Image> cyalume_ef;
  engine::Ref<engine::Image> dark;
  engine::Ref<engine::Text> text_count;
  engine::Ref<TouchInput> touchInput;
  engine::Ref<engine::Animator> rootAnimator;
  int index = 0;
  int cyalumeId = 0;
  int cyalumeCnt = 0;
  bool tap = false;
  float tapTime = 0;
  bool free = false;
  bool used = false;
  bool active = false;
  bool forceUpdateObject = false;
  float lerp = 0;
  OnSwitchCyalume onSwitchCyalume;
  OnShakeCyalume onShakeCyalume;
  float longTapTime = 0.3f;

  void Init(int index, const CyalumeInfo* info, OnSwitchCyalume onSwitch, OnShakeCyalume onShake);
  void UpdateCount(int count);
  void SetActive(bool on);
  void In();
  void Out();
  // Offline, or stock left: the stick can be lit.
  bool Usable() const { return free || cyalumeCnt > 0; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void onTapStart();
  void onTapEnd();
  void ClearPress();
  void SetAnimatorFlags();

  float shownLerp_ = -1;  // the press value last drawn
};

}  // namespace mallowfen::daifugo
