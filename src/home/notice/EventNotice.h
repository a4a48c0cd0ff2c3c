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
class getMstEventNotice;
}
class EventNoticeItem;
class EventNoticeItemSub;

// The event notices: every event's notices as a list of rows (each opens its
// detail popup), or one notice shown whole (the single-detail mode that the
// banners and the events' info buttons open).
class EventNotice : public AbstractPopup {
 public:
  // The notice the list never shows a row for.
  static constexpr int kHiddenNoticeId = 1000;

  engine::Ref<engine::Node> content;  // the list parent
  engine::Template<EventNoticeItem> prefabItem;
  engine::Template<EventNoticeItemSub> prefabItemSub;
  std::vector<engine::Ref<EventNoticeItem>> items;
  engine::Ref<EventNoticeItemSub> itemSub;
  PopupOkDelegate onOK;

  void Show(PopupOkDelegate onOK);
  void Show(bool isAll, const std::string& title, const std::string& body,
            const std::string& imgUrl, const std::string& dispDt);
  void OnClose();
  void OnGetMstEventNotice(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::getMstEventNotice> message);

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
engine::Template<EventNotice> EventNoticeTemplate();
