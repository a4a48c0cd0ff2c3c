/*
 * Reads notification texts from JSON and finds them by notificationId.
 */
#include "data/master/MstPushNotification.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

// Has to follow the Impl header, which brings in the member bodies, and to stay in one source
// unit, since a program may hold just one such explicit instantiation.
template class mallowfen::JSonBasedList<MstPushNotification>;

bool MstPushNotification::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  notificationId = mstjson::Int(json, "notificationId");
  title = mstjson::Str(json, "title");
  body = mstjson::Str(json, "body");
  ticker = mstjson::Str(json, "ticker");
  return true;
}

std::shared_ptr<MstPushNotification> MstPushNotificationList::FindById(int notificationId) const {
  return mstjson::FindFirst(
      *this, [&](const MstPushNotification& r) { return r.notificationId == notificationId; });
}
