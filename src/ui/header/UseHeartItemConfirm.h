#pragma once

#include <array>
#include <functional>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// The heart confirmation: one page per case, shown over the stack. The game
// start asks with HEART_CONFIRM before it turns a heart item into hearts; the
// header's heart button also says that the hearts are full (HEART_FULL) or
// that there is no heart item (NO_HEART). Each answer is taken once.
class UseHeartItemConfirm : public AbstractPopup {
 public:
  enum HEART_RECOVER { HEART_FULL = 0, HEART_CONFIRM = 1, NO_HEART = 2, MAX_PAGE = 3 };
  using OnFinish = std::function<void(bool b)>;

  // Fields in the game's order.
  std::array<engine::Ref<engine::Node>, MAX_PAGE> goPages;
  engine::Ref<engine::Text> text_num_before;
  engine::Ref<engine::Text> text_num_after;
  HEART_RECOVER recover = HEART_FULL;
  OnFinish onFinish;
  bool isFinish = false;

  // Shows the page of `recover` alone, with the heart items held now and
  // after one is used; a page outside the three shows none.
  void ShowConfirm(HEART_RECOVER recover, OnFinish onFinish);
  // Once only: button sound, close, onFinish(true).
  void OnOK();
  // Once only: cancel sound, close, onFinish(false).
  void OnCancel();
  // Once only: button sound, close; onFinish is not called.
  void OnClose();
};

// Nodes "HEART_FULL" (btnClose), "HEART_CONFIRM" (text_num_before,
// text_num_after, btnOK, btnCancel), "NO_HEART" (btnOK, btnCancel).
engine::Template<UseHeartItemConfirm> UseHeartItemConfirmTemplate();
