#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
}

// The example messages of the asset package "messageexample": its data
// asset, read as JSON {"lstInfo": [{no, exampleMessage, isUse}]}.
struct ScriptableExampleMessage {
  struct ScriptableExampleMessageInfo {
    int no = 0;
    std::string exampleMessage;
    bool isUse = false;
  };
  std::vector<ScriptableExampleMessageInfo> lstInfo;

  // None when the bytes are not such an object.
  static std::shared_ptr<ScriptableExampleMessage> Parse(const std::vector<std::uint8_t>& bytes);
};

// The list of example messages, in their order, unused ones left out.
class MessageExample : public AbstractPopup {
 public:
  static constexpr const char* folderMsgExapmle = "MessageExample";
  static constexpr const char* fileScriptableMsgExample = "ScriptableExampleMessage";

  engine::Ref<engine::Node> goParent;
  std::shared_ptr<ScriptableExampleMessage> scriptable;

  void LoadScriptable();
  void ShowExample() { LoadScriptable(); }
  // Rows of the used examples, sorted by `no`.
  void SetExamples(std::shared_ptr<ScriptableExampleMessage> examples);
  void OnCloce();
};

// Nodes "scroll" (rows in "content/item{n}"), "btnClose".
engine::Template<MessageExample> MessageExampleTemplate();
