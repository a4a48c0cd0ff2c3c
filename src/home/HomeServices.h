#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What Home needs of the rewarded videos, the local reminders and the
// deep-link invitation: Home's seam over AdsManager, LocalNotification,
// scheme::SchemeManager and platform::Reachability, in a slot of its own
// (made on first use over those services); tests replace the functions. An
// empty function does nothing (no video: Failed).
struct HomeServices {
  // Outcome of a rewarded video as Home reads it.
  enum class AdsResult : int { None = -1, Finished = 0, Skipped = 1, Failed = 2 };

  std::function<void(float timeOut, std::function<void(AdsResult)> onResult)> showRewardedAd;
  // The quick-recovery OK dialog; onOk runs once it is confirmed.
  std::function<void(const std::string& msg, std::function<void()> onOk)> showRewardedQuick;
  std::function<void()> clearNotifications;
  std::function<void(const std::string& title, const std::string& message, int badgeCount,
                     int64_t seconds, int notificationId)>
      addNotification;
  // Hands out the held invitation and forgets it; false without the
  // deep-link service.
  std::function<bool(std::string& userId, std::string& transactionId)> takeInvitation;
  // The engine's network reachability.
  std::function<bool()> networkReachable;

  static HomeServices& Shared();
  // Back to the services of the build (the next Shared() makes them again).
  static void Reset();
};
