#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

// The one-button message dialog. It has no title element: the title given to
// Show is accepted and not shown.
class DialogOK : public AbstractPopup {
 public:
  engine::Ref<engine::Text> text_body;
  PopupOkDelegate onOK;

  // A plain body is shown as it stands, tags and all: texts that carry a
  // player's name are shown so.
  void Show(const std::string& title, const std::string& body, PopupOkDelegate onOK,
            bool plainText = false);
  // OK: button sound, Close, then the callback. A second press does nothing.
  void OnOK();

 protected:
  // Hidden until Show.
  void Awake() override;

 private:
  bool answered_ = false;
};

// Nodes "text_body", "btnOK".
engine::Template<DialogOK> DialogOKTemplate();
