/*
 * Pairs a button's label with the master word it stands for, so that a tap reports the word object
 * itself and not the label's text, in which the spaces have been replaced.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class MstIdolMessageWord;
namespace engine {
class Text;
}

// One word button of the composer.
class MessageItem : public engine::Component {
 public:
  using OnSelect = std::function<void(std::shared_ptr<MstIdolMessageWord> word)>;

  engine::Ref<engine::Text> txtMessage;
  std::shared_ptr<MstIdolMessageWord> mstWord;
  OnSelect onSelect;

  void SetMessageData(std::shared_ptr<MstIdolMessageWord> word, OnSelect onSelect);
  void OnMessageSelect();
};

// A button 168 x 64: "btnWord" ("txtMessage").
engine::Template<MessageItem> MessageItemTemplate();
