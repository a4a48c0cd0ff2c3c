/*
 * Fills the popup from one of two sources: the list the server returns, or a single notice whose
 * texts the caller passes in. In list mode the reply builds all the rows first, then one routine
 * fetches their banners in order. Both download routines are kept as members, so they can be
 * started again after the popup has been hidden. Rows, body and popup are reached through Refs
 * after every wait, as they may be gone by then.
 */
#include "home/notice/Notice.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/getMstNotice.h"
#include "data/GameData.h"
#include "data/master/MstNotice.h"
#include "data/model/userData.h"
#include "engine/scene/Node.h"
#include "home/notice/NoticeImages.h"
#include "home/notice/NoticeItem.h"
#include "home/notice/NoticeItemSub.h"
#include "home/notice/NoticeLayout.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"

void Notice::Show(PopupOkDelegate ok) {
  onOK = std::move(ok);
  Show(true, "", "", "", "");
}

void Notice::Show(bool isAll, const std::string& title, const std::string& body,
                  const std::string& imgUrl, const std::string& dispDt) {
  if (!content) return;
  if (!isAll) {
    // The caller has only texts and no record, so one is made here with the id 0.
    auto record = std::make_shared<MstNotice>(0, title, body, imgUrl, dispDt);
    NoticeItemSub& sub = engine::Instantiate(prefabItemSub, *content);
    sub.node().SetName("itemSub");
    sub.SetData(record);
    // Set before the download starts, because DownloadDetail looks the body up here once the
    // picture has come.
    itemSub = sub;
    if (!imgUrl.empty()) detail_ = StartRoutine(DownloadDetail(imgUrl));
    return;
  }
  items.clear();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->GetMstNotice(IndicatorReply(this, &Notice::OnGetMstNotice))) Indicator::Show(1.0f);
}

void Notice::OnGetMstNotice(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::getMstNotice> message) {
  if (result != ClientBase::SUCCESS || !message) {
    // The dialog can outlive this popup, so its callback holds a Ref and not a bare this.
    engine::Ref<Notice> self(this);
    MenuPopup::ShowAPIErrorDialog(
        result, message,
        [self](int) {
          if (Notice* popup = self.get()) popup->Close();
        },
        false);
    return;
  }
  if (!content) return;
  // Null entries are dropped first, so that records, ids and marks share the same indexes below.
  std::vector<std::shared_ptr<MstNotice>> records;
  if (message->mstNoticeList)
    for (const auto& record : *message->mstNoticeList)
      if (record) records.push_back(record);
  std::vector<int> ids;
  for (const auto& record : records)
    ids.push_back(record->noticeId);
  // The read mark of this very reply: the server moves it on after it.
  const auto& user = GameData::Instance()._userData;
  const std::vector<bool> marks = NewMarks(ids, user ? user->lastNoticeId : 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    NoticeItem& row = engine::Instantiate(prefabItem, *content);
    row.node().SetName(ui::ItemName(static_cast<int>(i)));
    row.SetData(records[i], marks[i]);
    items.emplace_back(row);
  }
  // Comes after the loop because the routine works from a copy of items, and a row added later
  // would get no banner.
  StartDownloads();
}

// Goes by position alone and never compares which id is larger: ids 12, 11, 10 with lastNoticeId
// 11 give true, false, false.
std::vector<bool> Notice::NewMarks(const std::vector<int>& ids, int lastNoticeId) {
  std::vector<bool> marks(ids.size(), false);
  bool seen = false;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Tested before the mark is written, so the last seen notice itself does not count as new.
    if (ids[i] == lastNoticeId) seen = true;
    marks[i] = !seen;
  }
  return marks;
}

// The routine is made at once but started only on an active node; otherwise pendingDownload_
// leaves the start to Update.
void Notice::StartDownloads() {
  download_ = DownloadImages();
  if (node().activeInHierarchy()) {
    StartRoutine(download_);
  } else {
    pendingDownload_ = true;
  }
}

void Notice::Update() {
  if (!pendingDownload_) return;
  pendingDownload_ = false;
  // OnEnable may have started the same routine already, so one that is running or done is left
  // alone.
  if (download_.valid() && !download_.done() && !download_.running()) StartRoutine(download_);
}

void Notice::OnEnable() {
  for (engine::Routine* r : {&download_, &detail_})
    if (r->valid() && !r->done() && !r->running()) StartRoutine(*r);
}

void Notice::OnDestroy() {
  CancelNoticeImages(*this);
}

engine::Routine Notice::DownloadImages() {
  // A copy: the rows are walked in list order, one picture at a time.
  std::vector<engine::Ref<NoticeItem>> rows = items;
  for (const auto& ref : rows) {
    NoticeItem* row = ref.get();
    if (!row || !row->notice || row->notice->imageUrl.empty()) continue;
    NoticeImageWait wait = LoadNoticeImage(row->notice->imageUrl, *this);
    while (!wait.done())
      co_await wait.arrived;
    // The row is looked up again, since it may have been destroyed during the wait. A failed
    // picture arrives as null, which SetImage ignores.
    if (NoticeItem* live = ref.get()) live->SetImage(*wait.sprite);
  }
}

// Takes the url by value: the routine goes on after Show has returned, when a reference could
// point to a string that is gone.
engine::Routine Notice::DownloadDetail(std::string url) {
  NoticeImageWait wait = LoadNoticeImage(url, *this);
  while (!wait.done())
    co_await wait.arrived;
  if (NoticeItemSub* sub = itemSub.get()) sub->SetImage(*wait.sprite);
}

void Notice::OnClose() {
  if (closed_) return;
  closed_ = true;
  popupsound::Button();
  // Copied out before Close, so the call after it does not read a member of a popup that may be
  // going away. closed_ keeps a second tap from calling back twice.
  PopupOkDelegate callback = onOK;
  Close();
  if (callback) callback();
}

engine::Template<Notice> NoticeTemplate() {
  return {"Notice", [](engine::Node& root) -> Notice& {
            auto& self = root.AddComponent<Notice>();
            self.prefabItem = NoticeItemTemplate();
            self.prefabItemSub = NoticeItemSubTemplate();
            self.content = noticeui::ListFrame(root, "お知らせ", [&self] { self.OnClose(); });
            return self;
          }};
}
