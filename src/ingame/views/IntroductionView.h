#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace mallowfen::daifugo {

// The players' entrance. Until it plays it is ready at once and finishes on
// the frame after Show.
class IntroductionView : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  void Init() {}
  bool isReady() const { return true; }
  void Show(OnFinish onFinish) { pending_ = std::move(onFinish); }

 protected:
  void Update() override {
    if (!pending_) return;
    OnFinish finish = std::move(pending_);
    pending_ = nullptr;
    finish();
  }

 private:
  OnFinish pending_;
};

}  // namespace mallowfen::daifugo
