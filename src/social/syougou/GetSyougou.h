#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

class SyougouSelect;

// The notice of a new title from the start-up queue: close lets the queue
// go on; the other button does the same and then opens the title selection
// from the notice's own template.
class GetSyougou : public AbstractPopup {
 public:
  engine::Template<SyougouSelect> prefabSyougouSelect;
  PopupOkDelegate onOK;

  // Keeps the callback.
  void Show(PopupOkDelegate onOK);
  void OnChangeSyougou();
  void OnClose();

 private:
  bool closed_ = false;
};

// "GetSyougou" (placeholder art): the message, "btnChange", "btnClose".
engine::Template<GetSyougou> GetSyougouTemplate();
