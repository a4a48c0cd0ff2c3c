/*
 * Fills the event popup in one of two ways: a list asked from the server, or one notice built from
 * the caller's strings. The list's reply makes all rows at once, then a routine adds their
 * pictures one after another; the single notice has its own routine for its one picture. Both
 * routines are kept as members so that OnEnable can start them again after the popup was hidden.
 */
#include "home/notice/EventNotice.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/getMstEventNotice.h"
#include "data/master/MstEventNotice.h"
#include "engine/scene/Node.h"
#include "home/notice/EventNoticeItem.h"
#include "home/notice/EventNoticeItemSub.h"
#include "home/notice/NoticeImages.h"
#include "home/notice/NoticeLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"

void EventNotice::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
  // With isAll true the four strings are not read.
  Show(true, "", "", "", "");
}

void EventNotice::Show(bool isAll, const std::string& title, const std::string& body,
                       const std::string& imgUrl, const std::string& dispDt) {
  if (!content) return;
  if (!isAll) {
    auto record = std::make_shared<MstEventNotice>(0, title, body, imgUrl, dispDt);
    EventNoticeItemSub& sub = engine::Instantiate(prefabItemSub, *content);
    sub.node().SetName("itemSub");
    sub.SetData(record);
    // Stored before the routine starts, because DownloadDetail finds its target through itemSub.
    itemSub = sub;
    if (!imgUrl.empty()) detail_ = StartRoutine(DownloadDetail(imgUrl));
    return;
  }
  items.clear();
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator appears only if the request was sent; otherwise no reply would follow it.
  if (client->GetMstEventNotice(0, IndicatorReply(this, &EventNotice::OnGetMstEventNotice)))
    Indicator::Show(1.0f);
}

void EventNotice::OnGetMstEventNotice(
    ClientBase::RESULTTYPE result,
    std::shared_ptr<mallowfen::protocol::getMstEventNotice> message) {
  if (result != ClientBase::SUCCESS || !message) {
    // The popup may be gone by the time the dialog is answered, so the lambda holds a Ref and
    // checks it rather than using a bare this.
    engine::Ref<EventNotice> self(this);
    MenuPopup::ShowAPIErrorDialog(
        result, message,
        [self](int) {
          if (EventNotice* popup = self.get()) popup->Close();
        },
        false);
    return;
  }
  if (!content) return;
  int index = 0;
  if (message->mstEventNoticeList) {
    for (const auto& record : *message->mstEventNoticeList) {
      if (!record || record->noticeId == kHiddenNoticeId) continue;
      EventNoticeItem& row = engine::Instantiate(prefabItem, *content);
      // The index grows only for rows that are made, so names have no gaps: with the hidden notice
      // second of three, the rows are item0 and item1.
      row.node().SetName(ui::ItemName(index++));
      row.SetData(record);
      items.emplace_back(row);
    }
  }
  StartDownloads();
}

void EventNotice::StartDownloads() {
  download_ = DownloadImages();
  if (node().activeInHierarchy()) {
    StartRoutine(download_);
  } else {
    // The reply can arrive while the popup is hidden; the start is then left to OnEnable or
    // Update, whichever comes first.
    pendingDownload_ = true;
  }
}

void EventNotice::Update() {
  if (!pendingDownload_) return;
  pendingDownload_ = false;
  // OnEnable may have started the routine already, so one that is running or done is left alone.
  if (download_.valid() && !download_.done() && !download_.running()) StartRoutine(download_);
}

void EventNotice::OnEnable() {
  for (engine::Routine* r : {&download_, &detail_})
    if (r->valid() && !r->done() && !r->running()) StartRoutine(*r);
}

void EventNotice::OnDestroy() {
  CancelNoticeImages(*this);
}

engine::Routine EventNotice::DownloadImages() {
  // A copy: the rows are walked in list order, one picture at a time.
  std::vector<engine::Ref<EventNoticeItem>> rows = items;
  for (const auto& ref : rows) {
    EventNoticeItem* row = ref.get();
    if (!row || !row->notice || row->notice->imageUrl.empty()) continue;
    NoticeImageWait wait = LoadNoticeImage(row->notice->imageUrl, *this);
    // Each wake-up checks again, so waking before the picture is done just waits once more.
    while (!wait.done())
      co_await wait.arrived;
    // The row is looked up again, as it may have been destroyed during the wait.
    if (EventNoticeItem* live = ref.get()) live->SetImage(*wait.sprite);
  }
}

// The url is taken by value because the routine can outlive the caller's string.
engine::Routine EventNotice::DownloadDetail(std::string url) {
  NoticeImageWait wait = LoadNoticeImage(url, *this);
  while (!wait.done())
    co_await wait.arrived;
  if (EventNoticeItemSub* sub = itemSub.get()) sub->SetImage(*wait.sprite);
}

void EventNotice::OnClose() {
  if (closed_) return;
  closed_ = true;
  popupsound::Button();
  // Copied first, since closing may destroy the popup together with onOK. With closed_ set above,
  // a second tap can't run it twice.
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<EventNotice> EventNoticeTemplate() {
  return {"EventNotice", [](engine::Node& root) -> EventNotice& {
            auto& self = root.AddComponent<EventNotice>();
            self.prefabItem = EventNoticeItemTemplate();
            self.prefabItemSub = EventNoticeItemSubTemplate();
            self.content = noticeui::ListFrame(root, "イベント", [&self] { self.OnClose(); });
            return self;
          }};
}
