/*
 * Declares the general notice query, which has no parameters of its own.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/master/MstNotice.h"

namespace mallowfen::protocol {

// The notices.
class getMstNotice : public Protocol {
 public:
  getMstNotice();

  // Null before the first parsed reply.
  std::shared_ptr<MstNoticeList> mstNoticeList;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
