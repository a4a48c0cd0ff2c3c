/*
 * Reports the tracking-permission status as one integer, passed on without a range check.
 */
#include "api/protocol/noticeAttStatus.h"

namespace mallowfen::protocol {

noticeAttStatus::noticeAttStatus() : Protocol("noticeAttStatus") {}

bool noticeAttStatus::Create(int status) {
  return CreateWith([&](JSONObject& r) { r.AddField("status", status); });
}

}  // namespace mallowfen::protocol
