/*
 * Turns a notice id into an event-detail popup: Open sends the request and OnGetMstEventNotice
 * shows the first record of the reply. The component keeps no state of its own; withDate travels
 * with the reply, so overlapping calls can't mix up their settings.
 */
#include "home/notice/EventNoticeInfo.h"

#include "api/Client.h"
#include "api/protocol/getMstEventNotice.h"
#include "data/master/MstEventNotice.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"

void EventNoticeInfo::Open(int noticeId, bool withDate) {
  if (noticeId <= 0) {
    Debug::LogWarning("EventNoticeInfo: no notice id (", noticeId, "): nothing asked");
    return;
  }
  MenuPopup* manager = MenuPopup::Instance();
  Client* client = Client::Instance();
  if (!manager || !client) return;
  EventNoticeInfo* self = manager->node().GetComponent<EventNoticeInfo>();
  // Added on first use and found again afterwards, so repeated calls share one component.
  if (!self) self = &manager->node().AddComponent<EventNoticeInfo>();
  if (client->GetMstEventNotice(
          noticeId, IndicatorReply(self, &EventNoticeInfo::OnGetMstEventNotice, withDate)))
    Indicator::Show(1.0f);
}

void EventNoticeInfo::OnGetMstEventNotice(
    ClientBase::RESULTTYPE result, std::shared_ptr<mallowfen::protocol::getMstEventNotice> message,
    bool withDate) {
  if (result != ClientBase::SUCCESS || !message)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  const auto& list = message->mstEventNoticeList;
  // A successful reply may still hold no notice; nothing opens then, and no error is shown.
  if (!list || list->empty() || !list->front()) return;
  const MstEventNotice& first = *list->front();
  MenuPopup::ShowEventDetail(first.title, first.body, first.imageUrl,
                             withDate ? first.dispDt : std::string());
}
