/*
 * Shows one notice as a row and hands it on to a detail popup when tapped. The template leaves the
 * row inactive, SetData fills and shows it, and SetImage follows once the picture has loaded. The
 * sprite is also kept in image_, so OnExpand can pass it along and the detail popup needs no
 * download of its own.
 */
#include "home/notice/EventNoticeItem.h"

#include <utility>

#include "data/master/MstEventNotice.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/notice/EventNoticeSub.h"
#include "home/notice/NoticeLayout.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void EventNoticeItem::SetData(std::shared_ptr<MstEventNotice> record) {
  notice = std::move(record);
  // The row starts without its banner, because the picture comes later or not at all. SetImage
  // must therefore come after SetData.
  if (banner) banner->node().SetActive(false);
  if (text_dispDt && notice) text_dispDt->text = notice->dispDt;
  node().SetActive(true);
}

void EventNoticeItem::SetImage(const engine::SpritePtr& sprite) {
  // Without a sprite the banner stays as SetData left it, and image_ is not overwritten.
  if (!sprite) return;
  image_ = sprite;
  engine::LayoutElement* layout =
      banner ? banner->node().GetComponent<engine::LayoutElement>() : nullptr;
  noticeui::SetBanner(banner.get(), layout, sprite);
}

void EventNoticeItem::OnExpand() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !notice) return;
  // A tap before the picture has arrived passes a null image_, and the detail opens without
  // waiting for it.
  if (EventNoticeSub* sub = manager->AddChild(nullptr, prefabSub)) sub->Show(notice, image_);
}

engine::Template<EventNoticeItem> EventNoticeItemTemplate() {
  return {"EventNoticeItem", [](engine::Node& root) -> EventNoticeItem& {
            ui::Rect{.size = {noticeui::kColumnWidth, 80}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<EventNoticeItem>();
            self.prefabSub = EventNoticeSubTemplate();
            engine::Image& bg = root.AddComponent<engine::Image>();
            bg.SetColor(engine::Color::FromRGBA8(0xFF, 0xE4, 0xF1));
            auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.padding = {.left = 0, .right = 0, .top = 6, .bottom = 6};
            column.spacing = 6;
            root.AddComponent<engine::Button>().onClick.AddListener([&self] { self.OnExpand(); });
            self.banner = noticeui::Banner(root, "banner", 160);
            engine::Text& date = noticeui::ColumnText(root, "text_dispDt", 22);
            date.alignment = engine::TextAnchor::MiddleCenter;
            self.text_dispDt = date;
            // Keeps an unfilled row out of sight until SetData activates it.
            root.SetActive(false);
            return self;
          }};
}
