/*
 * Hands reminders to the platform's shared notification service. Initialize fills the static
 * channelId that AddScheduledNotification stamps on each notification, so it has to run first;
 * Update then steps the service with the same DateClock that fire times are computed from.
 */
#include "services/notification/LocalNotification.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/DateClock.h"
#include "foundation/Utility.h"
#include "platform/Notifications.h"

void LocalNotification::Initialize() {
  if (initialized) return;
  initialized = true;
  channelId = mallowfen::Utility::ApplicationIdentifier();
  platform::Notifications& service = platform::Notifications::Shared();
  service.RegisterNotificationChannel({channelId, kChannelName, kChannelName, kImportance});
  if (!service.HasPermission(kPermission)) service.RequestPermission(kPermission);
  AllClearNotification();
}

void LocalNotification::AllClearNotification() {
  platform::Notifications::Shared().CancelAllNotifications();
}

void LocalNotification::AddScheduledNotification(const std::string& title,
                                                 const std::string& message, int bageCount,
                                                 int64_t elapsedTime, int) {
  platform::Notifications::Notification n;
  n.channelId = channelId;
  n.title = title;
  n.text = message;
  n.smallIcon = kSmallIcon;
  n.number = bageCount;
  // A negative delay becomes 0, so -5 is due at once, and a delay above a year is cut to 31536000
  // seconds; clamping first also keeps the time addition within range.
  n.fireTime = engine::DateClock::Now() +
               std::chrono::seconds(std::clamp<int64_t>(elapsedTime, 0, kMaxSeconds));
  platform::Notifications::Shared().SendNotification(std::move(n));
}

void LocalNotification::Update() {
  platform::Notifications::Shared().Step(engine::DateClock::Now());
}
