/*
 * Opens one notice in a popup of its own, using the record and the picture the tapped list row
 * already holds, so nothing is requested here.
 */
#include "home/notice/EventNoticeSub.h"

#include <utility>

#include "engine/scene/Node.h"
#include "home/notice/EventNoticeItemSub.h"
#include "home/notice/NoticeLayout.h"
#include "ui/PopupSounds.h"

void EventNoticeSub::Show(std::shared_ptr<MstEventNotice> notice,
                          const engine::SpritePtr& texture) {
  if (!content) return;
  EventNoticeItemSub& body = engine::Instantiate(prefabItem, *content);
  body.node().SetName("item");
  body.SetData(std::move(notice));
  // Comes after SetData, which hides the banner. The texture is null if the row had no picture
  // yet.
  body.SetImage(texture);
}

void EventNoticeSub::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<EventNoticeSub> EventNoticeSubTemplate() {
  return {"EventNoticeSub", [](engine::Node& root) -> EventNoticeSub& {
            auto& self = root.AddComponent<EventNoticeSub>();
            self.prefabItem = EventNoticeItemSubTemplate();
            self.content = noticeui::ListFrame(root, "イベント", [&self] { self.OnClose(); });
            return self;
          }};
}
