/*
 * Stores requests in lists for tests to read: SendNotification numbers and schedules, Step moves
 * due entries to posted, and cancelling empties both lists.
 */
#include "support/RecordingNotifications.h"

#include <algorithm>
#include <utility>

namespace platform {

void RecordingNotifications::RegisterNotificationChannel(const Channel& channel) {
  channels.push_back(channel);
}

void RecordingNotifications::RequestPermission(const std::string& permission) {
  permissionRequests.push_back(permission);
}

// n is moved away, so the id is worked out from nextId_. With the schedule full, the new entry
// itself is dropped if it is due first, and its id is still returned.
int64_t RecordingNotifications::SendNotification(Notification n) {
  n.id = nextId_++;
  scheduled_.push_back(std::move(n));
  // At most kMaxScheduled, as on the desktop: the one due first gives way.
  while (scheduled_.size() > kMaxScheduled)
    scheduled_.erase(std::min_element(
        scheduled_.begin(), scheduled_.end(),
        [](const Notification& a, const Notification& b) { return a.fireTime < b.fireTime; }));
  return nextId_ - 1;
}

void RecordingNotifications::CancelAllNotifications() {
  ++cancels;
  scheduled_.clear();
  posted.clear();
}

// An entry due exactly at now is posted too. Entries due together are posted in schedule order,
// not by fireTime.
void RecordingNotifications::Step(Clock::time_point now) {
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->fireTime > now) {
      ++it;
      continue;
    }
    posted.push_back(*it);
    it = scheduled_.erase(it);
  }
}

}  // namespace platform
