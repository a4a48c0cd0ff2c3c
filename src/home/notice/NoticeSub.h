#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Node;
}
class MstNotice;
class NoticeItemSub;

// The popup that shows one notice tapped in the list, above it.
class NoticeSub : public AbstractPopup {
 public:
  engine::Template<NoticeItemSub> prefabItem;
  engine::Ref<engine::Node> content;

  void Show(std::shared_ptr<MstNotice> notice, const engine::SpritePtr& texture);
  void OnClose();
};

// Nodes "scroll/content" (the body "item"), "btnClose".
engine::Template<NoticeSub> NoticeSubTemplate();
