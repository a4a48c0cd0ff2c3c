#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The device's local notifications: a channel with an importance, the
// posting permission, notifications scheduled for a time, cancelling all.
class Notifications {
 public:
  using Clock = std::chrono::system_clock;

  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
  };
  struct Notification {
    int64_t id = 0;  // given by the service
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    int number = 0;
    Clock::time_point fireTime;
  };

  // At most this many notifications are kept scheduled; a further one
  // replaces the one due first.
  static constexpr std::size_t kMaxScheduled = 64;

  virtual ~Notifications() = default;
  virtual void RegisterNotificationChannel(const Channel& channel) = 0;
  virtual bool HasPermission(const std::string& permission) = 0;
  // Asks the player; the answer is not awaited.
  virtual void RequestPermission(const std::string& permission) = 0;
  // Schedules one; answers the id the service gave it.
  virtual int64_t SendNotification(Notification notification) = 0;
  // Cancels every scheduled notification and removes every shown one.
  virtual void CancelAllNotifications() = 0;
  // Posts the notifications that are due at `now`.
  virtual void Step(Clock::time_point now) = 0;
  virtual std::vector<Notification> Scheduled() const = 0;

  static Notifications& Shared();
  static void Install(std::unique_ptr<Notifications> notifications);
};

// Where due notifications are shown: the desktop's notification service.
class NotificationPoster {
 public:
  virtual ~NotificationPoster() = default;
  // Shows one; answers the shown notification's id (0 when none showed).
  virtual uint32_t Post(const Notifications::Notification& notification) = 0;
  virtual void Remove(uint32_t shownId) = 0;
};

// Posts over the session bus to org.freedesktop.Notifications when a session
// bus and the service are there; otherwise nothing shows (no failure). The
// texts go as plain text, markup escaped.
class SessionBusPoster final : public NotificationPoster {
 public:
  SessionBusPoster();
  ~SessionBusPoster() override;
  uint32_t Post(const Notifications::Notification& notification) override;
  void Remove(uint32_t shownId) override;
  bool connected() const { return connection_ != nullptr; }

  // Markup escaped for the notification service's body text.
  static std::string EscapeMarkup(const std::string& text);

 private:
  void* connection_ = nullptr;
};

// The desktop stand-in: the schedule kept in `<folder>/schedule.json` (0600)
// across restarts; due entries are posted while the game runs and leave the
// schedule. Permission is always granted.
class DesktopNotifications : public Notifications {
 public:
  DesktopNotifications(std::filesystem::path folder, std::unique_ptr<NotificationPoster> poster);

  void RegisterNotificationChannel(const Channel& channel) override;
  bool HasPermission(const std::string&) override { return true; }
  void RequestPermission(const std::string&) override {}
  int64_t SendNotification(Notification notification) override;
  void CancelAllNotifications() override;
  void Step(Clock::time_point now) override;
  std::vector<Notification> Scheduled() const override { return scheduled_; }

  std::vector<Channel> channels;

 protected:
  std::vector<Notification> scheduled_;

 private:
  void Load();
  void Save() const;

  std::filesystem::path folder_;
  std::unique_ptr<NotificationPoster> poster_;
  std::vector<uint32_t> shown_;
  int64_t nextId_ = 1;
};

}  // namespace platform
