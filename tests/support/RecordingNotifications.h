#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Notifications.h"

namespace platform {

// Records what the game asked for (tests): channels, permission requests,
// the schedule, and what was posted when due.
class RecordingNotifications : public Notifications {
 public:
  std::vector<Channel> channels;
  std::vector<std::string> permissionRequests;
  bool granted = false;
  std::vector<Notification> posted;
  int cancels = 0;

  void RegisterNotificationChannel(const Channel& channel) override;
  bool HasPermission(const std::string&) override { return granted; }
  void RequestPermission(const std::string& permission) override;
  int64_t SendNotification(Notification notification) override;
  void CancelAllNotifications() override;
  void Step(Clock::time_point now) override;
  std::vector<Notification> Scheduled() const override { return scheduled_; }

 private:
  std::vector<Notification> scheduled_;
  int64_t nextId_ = 1;
};

}  // namespace platform
