#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "social/message/MessageToggle.h"
#include "ui/AbstractPopup.h"

class MstIdolMessageWord;
namespace engine {
class Button;
class ScrollView;
class Text;
class ToggleGroup;
}  // namespace engine
namespace mallowfen::protocol {
class postMessage;
}

// The idol account's message composer: words chosen from the master
// vocabulary, a page per word type behind a strip of tabs, sent as their
// ids after a confirmation.
class Message : public AbstractPopup {
 public:
  struct inputData {
    int wordId = 0;
    std::string word;
  };

  static constexpr int toggle_w = 120;
  static constexpr int toggle_startX = 180;
  // The strip's window shows four tabs.
  static constexpr int stripWidth = 480;
  static constexpr float moveTime = 0.2f;

  engine::Ref<engine::Node> goScrollParent;
  std::vector<engine::Ref<engine::ScrollView>> scrolls;
  engine::Ref<engine::Button> btnSend;
  engine::Ref<engine::Text> txtInput;
  engine::Ref<engine::Text> txtWordCount;
  engine::Ref<engine::Node> tsGroup;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  std::vector<engine::Ref<MessageToggle>> messageToggles;
  int maxWordCount = 5;
  std::vector<inputData> inputDatas;
  int page = 0;
  bool isClicked = false;

  void Show();
  void OnSendMessage();
  void OnDeleteMessage();
  void OnExample();
  void OnRight();
  void OnLeft();
  void OnClose();
  void OnChangePage(int n);
  void AddMessage(std::shared_ptr<MstIdolMessageWord> word);
  // "12|5|40": the chosen ids in order.
  std::string WordIds() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Build();
  void Redraw();
  void ShowPage();
  void Move(float by);
  engine::Routine MoveStrip(float target);
  void OnPostMessage(ClientBase::RESULTTYPE result,
                     std::shared_ptr<mallowfen::protocol::postMessage> message);

  float target_ = 0;
  bool sending_ = false;
};

// Nodes "txtInput", "txtWordCount", "strip" ("tsGroup" with "item{n}" tabs),
// "btnLeft", "btnRight", "goScrollParent" (pages "page{n}", words in
// "content/item{k}"), "btnDelete", "btnExample", "btnSend", "btnClose".
engine::Template<Message> MessageTemplate();
