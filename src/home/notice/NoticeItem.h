#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
class RawImage;
class Text;
}  // namespace engine
class MstNotice;
class NoticeSub;

// A row of the notice list: title, posting date, the new mark and one of two
// header styles (a plain band, or the banner once it has loaded). A tap opens
// the notice in its detail popup.
class NoticeItem : public engine::Component {
 public:
  engine::Ref<engine::Text> text_title;
  engine::Ref<engine::Text> text_postingDate;
  engine::Ref<engine::Node> goNew;
  engine::Ref<engine::Node> goHeader;
  engine::Ref<engine::Node> goBannerHeader;
  engine::Ref<engine::RawImage> banner;
  engine::Template<NoticeSub> prefabSub;
  std::shared_ptr<MstNotice> notice;

  void SetData(std::shared_ptr<MstNotice> notice, bool isNew);
  void SetImage(const engine::SpritePtr& sprite);
  void OnExpand();

 private:
  engine::SpritePtr image_;
};

// Nodes "goBannerHeader/banner", "goHeader", "text_title", "text_postingDate",
// "goNew"; the row itself is the button.
engine::Template<NoticeItem> NoticeItemTemplate();
