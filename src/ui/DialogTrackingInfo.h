#pragma once

#include <functional>

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// Explains the tracking-permission question that follows it.
class DialogTrackingInfo : public AbstractPopup {
 public:
  using OnNext = std::function<void()>;
  OnNext onNext;

  void Show(OnNext onNext);
  // Button sound, Close, onNext.
  void OnClose();

 private:
  bool answered_ = false;
};

// Nodes "txtMessage", "btnClose".
engine::Template<DialogTrackingInfo> DialogTrackingInfoTemplate();
