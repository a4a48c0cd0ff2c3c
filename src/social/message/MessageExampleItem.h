#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Text;
}

// One example message, for reading only.
class MessageExampleItem : public engine::Component {
 public:
  engine::Ref<engine::Text> txtMsg;
  void SetMessage(const std::string& message);
};

// A row 500 x 70: "txtMsg".
engine::Template<MessageExampleItem> MessageExampleItemTemplate();
