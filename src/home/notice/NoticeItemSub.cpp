/*
 * Shows the full text of a notice in a column, with a banner when there is a picture. SetData has
 * to run before SetImage, because it hides the banner that SetImage brings back.
 */
#include "home/notice/NoticeItemSub.h"

#include <utility>

#include "data/master/MstNotice.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/notice/NoticeLayout.h"
#include "ui/Layout.h"

void NoticeItemSub::SetData(std::shared_ptr<MstNotice> record) {
  notice = std::move(record);
  // Hidden first, so a picture from an earlier record cannot stand above the new texts.
  if (banner) banner->node().SetActive(false);
  if (notice) {
    if (text_title) text_title->text = notice->title;
    if (text_body) text_body->text = noticeui::CutNoticeBody(notice->body);
    if (text_postingDate) text_postingDate->text = notice->postingBeginDt;
  }
  // A negative height asks for nothing of its own, so the height follows the column's contents.
  if (layoutElement) layoutElement->preferredHeightValue = -1;
  node().SetActive(true);
}

// The node made by noticeui::Banner carries a layout element, so here the picture replaces the
// starting height of 160 with its own scaled height.
void NoticeItemSub::SetImage(const engine::SpritePtr& sprite) {
  engine::LayoutElement* layout =
      banner ? banner->node().GetComponent<engine::LayoutElement>() : nullptr;
  noticeui::SetBanner(banner.get(), layout, sprite);
}

engine::Template<NoticeItemSub> NoticeItemSubTemplate() {
  return {"NoticeItemSub", [](engine::Node& root) -> NoticeItemSub& {
            ui::Rect{.size = {noticeui::kColumnWidth, 200}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<NoticeItemSub>();
            auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.spacing = 10;
            self.layoutElement = root.AddComponent<engine::LayoutElement>();
            self.banner = noticeui::Banner(root, "banner", 160);
            self.text_title = noticeui::ColumnText(root, "text_title", 28);
            self.text_postingDate = noticeui::ColumnText(root, "text_postingDate", 20);
            self.text_body = noticeui::LinkBody(root, "text_body", 22);
            // Stays inactive until SetData has filled it, so the empty texts are not seen.
            root.SetActive(false);
            return self;
          }};
}
