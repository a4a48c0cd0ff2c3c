/*
 * Declares the notice query for one event and the list it yields.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/master/MstEventNotice.h"

namespace mallowfen::protocol {

// The notices of an event.
class getMstEventNotice : public Protocol {
 public:
  getMstEventNotice();

  // Starts out null; Parse sets it, Create does not clear it.
  std::shared_ptr<MstEventNoticeList> mstEventNoticeList;

  using Protocol::Create;
  bool Create(int eventId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
