#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Text;
}

// Asks whether to send the composed message; answers once.
class MessageConfirm : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtMessage;
  PopupOkCancelDelegate onOkCancel;

  void Show(const std::string& message, PopupOkCancelDelegate onOkCancel);
  void OnOk();
  void OnCancel();
  void OnClose(bool yes);

 private:
  bool answered_ = false;
};

// Nodes "txtMessage", "btnOk", "btnCancel".
engine::Template<MessageConfirm> MessageConfirmTemplate();
