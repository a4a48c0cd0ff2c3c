#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
}
class MstEventNotice;
class EventNoticeItemSub;

// The popup that shows one event notice tapped in the list, above it.
class EventNoticeSub : public AbstractPopup {
 public:
  engine::Template<EventNoticeItemSub> prefabItem;
  engine::Ref<engine::Node> content;

  void Show(std::shared_ptr<MstEventNotice> notice, const engine::SpritePtr& texture);
  void OnClose();
};

// Nodes "scroll/content" (the body "item"), "btnClose".
engine::Template<EventNoticeSub> EventNoticeSubTemplate();
