/*
 * Shows a whole notice in one column: banner, title, date and body. It serves both the
 * single-notice mode of EventNotice and the detail popup EventNoticeSub. Each makes a copy from
 * the template and calls SetData, which activates it, then SetImage when there is a picture to
 * pass.
 */
#include "home/notice/EventNoticeItemSub.h"

#include <utility>

#include "data/master/MstEventNotice.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/notice/NoticeLayout.h"
#include "ui/Layout.h"

void EventNoticeItemSub::SetData(std::shared_ptr<MstEventNotice> record) {
  notice = std::move(record);
  // Hidden on every fill, so SetImage has to be called after SetData or its banner would be hidden
  // again.
  if (banner) banner->node().SetActive(false);
  if (notice) {
    if (text_title) text_title->text = notice->title;
    if (text_body) text_body->text = noticeui::CutNoticeBody(notice->body);
    if (text_dispDt) text_dispDt->text = notice->dispDt;
  }
  // Set back on each call, so a height given for an earlier notice doesn't carry over.
  if (layoutElement) layoutElement->preferredHeightValue = -1;
  node().SetActive(true);
}

void EventNoticeItemSub::SetImage(const engine::SpritePtr& sprite) {
  engine::LayoutElement* layout =
      banner ? banner->node().GetComponent<engine::LayoutElement>() : nullptr;
  // Unlike the list row, a null sprite is passed on here: EventNoticeSub hands one over when the
  // row was tapped before its picture loaded.
  noticeui::SetBanner(banner.get(), layout, sprite);
}

engine::Template<EventNoticeItemSub> EventNoticeItemSubTemplate() {
  return {"EventNoticeItemSub", [](engine::Node& root) -> EventNoticeItemSub& {
            ui::Rect{.size = {noticeui::kColumnWidth, 200}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<EventNoticeItemSub>();
            auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.spacing = 10;
            self.layoutElement = root.AddComponent<engine::LayoutElement>();
            self.banner = noticeui::Banner(root, "banner", 160);
            self.text_title = noticeui::ColumnText(root, "text_title", 28);
            self.text_dispDt = noticeui::ColumnText(root, "text_dispDt", 20);
            self.text_body = noticeui::LinkBody(root, "text_body", 22);
            root.SetActive(false);
            return self;
          }};
}
