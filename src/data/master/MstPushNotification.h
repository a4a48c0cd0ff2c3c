/*
 * Declares the texts of a local notification and their list; the record holds what to show, but no
 * time at which to show it.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// Texts of a local notification.
class MstPushNotification : public mallowfen::IJsonBasedObject {
 public:
  int notificationId = 0;
  std::string title;
  std::string body;
  std::string ticker;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstPushNotification>;
class MstPushNotificationList : public mallowfen::JSonBasedList<MstPushNotification> {
 public:
  MstPushNotificationList() : JSonBasedList("mstPushNotificationList") {}
  // Returns null for an unknown id, so test the result before reading the texts.
  std::shared_ptr<MstPushNotification> FindById(int notificationId) const;
};
