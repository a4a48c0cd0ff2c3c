#pragma once

#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/header/MessageInfoService.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class reviewMessage;
}

// The favourite member's latest message in the header on Home: as much of
// it as fits (the rest behind the full-text button), when it was posted,
// its goods, and the good or post button.
class MessageInfo : public engine::Component, public MessageInfoService {
 public:
  static constexpr const char* timeFormat = "{0}投稿";

  engine::Ref<engine::Text> txtMessage;
  engine::Ref<engine::Text> txtTime;
  engine::Ref<engine::Text> txtGoogCount;
  engine::Ref<engine::Node> goMessageAll;
  engine::Ref<engine::Button> btnTweet;
  engine::Ref<engine::Button> btnGood;

  void ShowMessageInfo() override;
  void Hide() override;
  void SetMessageInfo();
  void OnMessageAll();
  void OnGood();
  void OnTweet();

 private:
  void OnReviewMessage(ClientBase::RESULTTYPE result,
                       std::shared_ptr<mallowfen::protocol::reviewMessage> message);
  std::string full_;  // the whole message as shown
};

// A box 440 x 62 hanging below the header's slot: "txtMessage",
// "goMessageAll", "txtTime", "imgGood", "txtGoogCount", "btnGood", "btnTweet".
engine::Template<MessageInfo> MessageInfoTemplate();
