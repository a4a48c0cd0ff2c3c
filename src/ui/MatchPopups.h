#pragma once

#include <functional>

#include "ui/AbstractPopup.h"

// The two views of an online match that the match-server connection opens
// over the menu scene. The match screen implements them and registers their
// templates as the popup kinds popup::MatchingView and popup::OchimodoriView
// (RegisterIngameScreens); the app frame drives them through these
// operations.

// While the server gathers four players: the entrants out of the seats and
// a cancel button.
class MatchingViewBase : public AbstractPopup {
 public:
  using OnCancel = std::function<void()>;
  virtual void Show(OnCancel onCancel) = 0;
  virtual void SetEntry(int entryCur, int entryMax) = 0;
  virtual void MachingComplete() = 0;
};

// A rejoin under way, with its way back once `timeout` seconds have passed.
class OchimodoriViewBase : public AbstractPopup {
 public:
  using OnFinish = std::function<void()>;
  virtual void Show(float timeout, OnFinish onFinish) = 0;
};
