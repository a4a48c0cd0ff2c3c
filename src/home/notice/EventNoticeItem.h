#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine
class MstEventNotice;
class EventNoticeSub;

// A row of the event-notice list: the date and, once loaded, the banner.
// A tap opens the notice in its detail popup.
class EventNoticeItem : public engine::Component {
 public:
  engine::Ref<engine::Text> text_dispDt;
  engine::Ref<engine::RawImage> banner;
  engine::Template<EventNoticeSub> prefabSub;
  std::shared_ptr<MstEventNotice> notice;

  void SetData(std::shared_ptr<MstEventNotice> notice);
  void SetImage(const engine::SpritePtr& sprite);
  void OnExpand();

 private:
  engine::SpritePtr image_;
};

// Nodes "banner", "text_dispDt"; the row itself is the button.
engine::Template<EventNoticeItem> EventNoticeItemTemplate();
