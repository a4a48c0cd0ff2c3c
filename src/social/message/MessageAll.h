#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class LayoutElement;
class Node;
class Text;
}  // namespace engine

// The whole of a long idol message, on the top layer.
class MessageAll : public AbstractPopup {
 public:
  engine::Ref<engine::Node> rect;
  engine::Ref<engine::LayoutElement> layoutElement;
  engine::Ref<engine::Text> txtMessage;
  PopupOkDelegate onOk;

  // A peer's text: plain, spaces kept together.
  void ShowAllMessage(const std::string& message, PopupOkDelegate onOk);
  void OnCloce();
};

// Nodes "rect" ("txtMessage"), "btnClose".
engine::Template<MessageAll> MessageAllTemplate();
