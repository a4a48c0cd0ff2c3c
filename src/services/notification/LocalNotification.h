#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Singleton.h"

// Local reminders the device shows at a set time, also while the game is
// closed: the app's channel and the posting permission once per run, then
// notifications scheduled some seconds ahead. Long-lived (one instance,
// `Instance()`); while it lives it lets the platform post what is due.
class LocalNotification : public engine::Singleton<LocalNotification> {
 public:
  static constexpr const char* kChannelName = "MallowfenLocalNotificationChannel";
  static constexpr int kImportance = 4;
  static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  static constexpr const char* kSmallIcon = "icon_0";
  // Seconds ahead are held to 0 .. one year.
  static constexpr int64_t kMaxSeconds = 31536000;

  static inline bool initialized = false;
  static inline std::string channelId;

  // The first call of a run registers the channel, asks for the permission
  // when it is not granted and clears every notification; later calls do
  // nothing.
  static void Initialize();
  static void AllClearNotification();
  // One notification on the channel `elapsedTime` seconds from now (device
  // clock). notificationId is not passed on: the platform numbers them, so
  // the same id twice gives two notifications.
  static void AddScheduledNotification(const std::string& title, const std::string& message,
                                       int bageCount, int64_t elapsedTime, int notificationId);

 protected:
  void Update() override;
};
