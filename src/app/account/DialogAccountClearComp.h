#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The report that the account was cleared; its close button runs onOk.
class DialogAccountClearComp : public AbstractPopup {
 public:
  PopupOkDelegate onOk;

  void Show(PopupOkDelegate onOk);
  void OnClose();

 private:
  bool answered_ = false;
};

engine::Template<DialogAccountClearComp> DialogAccountClearCompTemplate();
