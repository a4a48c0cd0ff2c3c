#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace engine {
class Animator;
}

namespace OutGameChecker {

// The usage note over the out-game checker at its start: its animation
// shows it for kSeconds and destroys it at the end; its close button
// destroys it at once.
class CheckerUsage : public engine::Component {
 public:
  static constexpr float kSeconds = 4.0f;
  static constexpr const char* kText =
      "【チェッカーの使い方】\n"
      "メニューでメンバーとカードを選ぶと\nカードが大きく表示されます。\n"
      "「メニュー」でメニューを出し入れします。\n"
      "日付（YYYYMMDD）を入れて「設定」すると、\nそれ以降のカードだけ一覧に出ます。";

  // Disabled until the animation starts.
  engine::Animator* animator = nullptr;
  bool isStart = false;
  bool isFinish = false;

  void OnAnimationStart();
  void AnimationEndDestroy();
  void OnClose();

 protected:
  void Start() override;
};

// "CheckerUsage": a dimmed layer over the scene with "txtUsage" and
// "btnClose"; its animator's clip fades it in and out and raises
// "AnimationEndDestroy" at the end.
engine::Template<CheckerUsage> CheckerUsageTemplate();

}  // namespace OutGameChecker
