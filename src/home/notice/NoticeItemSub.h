#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class LayoutElement;
class RawImage;
class Text;
}  // namespace engine
class MstNotice;

// One notice shown whole: banner, title, posting date and the body with its
// links. Made in the detail popup, or in the list popup's single-detail mode.
class NoticeItemSub : public engine::Component {
 public:
  engine::Ref<engine::LayoutElement> layoutElement;
  engine::Ref<engine::Text> text_title;
  engine::Ref<engine::Text> text_body;
  engine::Ref<engine::Text> text_postingDate;
  engine::Ref<engine::RawImage> banner;
  std::shared_ptr<MstNotice> notice;

  void SetData(std::shared_ptr<MstNotice> notice);
  // Nothing for no picture; else the banner shows it at its size.
  void SetImage(const engine::SpritePtr& sprite);
};

// Nodes "banner", "text_title", "text_postingDate", "text_body".
engine::Template<NoticeItemSub> NoticeItemSubTemplate();
