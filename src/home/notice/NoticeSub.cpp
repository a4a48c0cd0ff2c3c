/*
 * Opens a notice above the list by placing a fresh body in the scrolled column and filling it with
 * the record and the picture the row had loaded.
 */
#include "home/notice/NoticeSub.h"

#include <utility>

#include "engine/scene/Node.h"
#include "home/notice/NoticeItemSub.h"
#include "home/notice/NoticeLayout.h"
#include "ui/PopupSounds.h"

void NoticeSub::Show(std::shared_ptr<MstNotice> notice, const engine::SpritePtr& texture) {
  if (!content) return;
  NoticeItemSub& body = engine::Instantiate(prefabItem, *content);
  body.node().SetName("item");
  body.SetData(std::move(notice));
  // Follows SetData, which hides the banner; a null texture leaves it hidden.
  body.SetImage(texture);
}

void NoticeSub::OnClose() {
  popupsound::Button();
  Close();
}

engine::Template<NoticeSub> NoticeSubTemplate() {
  return {"NoticeSub", [](engine::Node& root) -> NoticeSub& {
            auto& self = root.AddComponent<NoticeSub>();
            self.prefabItem = NoticeItemSubTemplate();
            self.content = noticeui::ListFrame(root, "お知らせ", [&self] { self.OnClose(); });
            return self;
          }};
}
