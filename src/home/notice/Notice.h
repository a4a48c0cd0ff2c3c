#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/ClientBase.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"
#include "ui/PopupArgs.h"

namespace engine {
class Node;
}
namespace mallowfen::protocol {
class getMstNotice;
}
class NoticeItem;
class NoticeItemSub;

// The notices: the list of rows (each opens its detail popup), the ones the
// player has not seen yet marked new, or one notice shown whole (the
// single-detail mode that the banners open).
class Notice : public AbstractPopup {
 public:
  engine::Ref<engine::Node> content;  // the list parent
  engine::Template<NoticeItem> prefabItem;
  engine::Template<NoticeItemSub> prefabItemSub;
  std::vector<engine::Ref<NoticeItem>> items;
  engine::Ref<NoticeItemSub> itemSub;
  PopupOkDelegate onOK;

  void Show(PopupOkDelegate onOK);
  void Show(bool isAll, const std::string& title, const std::string& body,
            const std::string& imgUrl, const std::string& dispDt);
  void OnClose();
  void OnGetMstNotice(ClientBase::RESULTTYPE result,
                      std::shared_ptr<mallowfen::protocol::getMstNotice> message);

  // Which of `ids` (in list order) are new to a player who has seen
  // `lastNoticeId`: those before it; all when it is not among them.
  static std::vector<bool> NewMarks(const std::vector<int>& ids, int lastNoticeId);

 protected:
  void Update() override;
  // Hidden under a detail popup the downloads stop; back on top they go on.
  void OnEnable() override;
  // The banners still on their way are dropped with the popup.
  void OnDestroy() override;

 private:
  void StartDownloads();
  engine::Routine DownloadImages();
  engine::Routine DownloadDetail(std::string url);

  engine::Routine download_;
  engine::Routine detail_;
  bool pendingDownload_ = false;
  bool closed_ = false;
};

// Nodes "txtTitle", "scroll/content" (rows "item{i}", or the body "itemSub"),
// "btnClose".
engine::Template<Notice> NoticeTemplate();
