#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// Texts of a local notification.
class MstPushNotification : public mallowfen::IJsonBasedObject {
 public:
  int notificationId = 0;
  std::string title;
  std::string body;
  std::string ticker;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstPushNotificationList : public mallowfen::JSonBasedList<MstPushNotification> {
 public:
  MstPushNotificationList() : JSonBasedList("mstPushNotificationList") {}
  std::shared_ptr<MstPushNotification> FindById(int notificationId) const;
};
