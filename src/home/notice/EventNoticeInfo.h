#pragma once

#include <memory>

#include "api/ClientBase.h"
#include "engine/scene/Component.h"

namespace mallowfen::protocol {
class getMstEventNotice;
}

// The info buttons of the event popups: asks for an event's notices and
// shows the first one in the event-detail popup. It rides on the loaded
// popup manager, so the answer is dropped with the scene.
class EventNoticeInfo : public engine::Component {
 public:
  // `noticeId` of the event (nothing is sent for 0 or less, which would ask
  // for every event's notices); `withDate` false shows the detail without
  // its date. Not logged in or no manager: nothing happens.
  static void Open(int noticeId, bool withDate);

  void OnGetMstEventNotice(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::getMstEventNotice> message,
                           bool withDate);
};
