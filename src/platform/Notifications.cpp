/*
 * Keeps a schedule of notifications and shows each over D-Bus once its time has come.
 * SendNotification adds an entry and Step, called with the current time, passes due entries to the
 * poster and drops them from the schedule. Changes to the schedule are written to a JSON file,
 * which the constructor reads back, so entries outlast the process. The ids the poster returns are
 * kept apart from the schedule's own ids and serve only to take shown notifications down again.
 */
#include "platform/Notifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/scene/ServiceSlot.h"
#include "platform/Paths.h"
#include "platform/PrivateFile.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFile = "schedule.json";
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kCallTimeoutMs = 500;

// Keeps at most kMaxScheduled: the one due first gives way.
void Bound(std::vector<Notifications::Notification>& list) {
  // A loop, because a loaded file may hold more than one entry too many. Among equal times the
  // entry nearest the front goes, and a newly added entry is itself removed if it is due before
  // all others.
  while (list.size() > Notifications::kMaxScheduled) {
    auto first = std::min_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.fireTime < b.fireTime;
    });
    list.erase(first);
  }
}

int64_t Millis(Notifications::Clock::time_point t) {
  // Milliseconds since the clock's epoch, the form Load turns back into a time point; finer parts
  // are cut off.
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

Notifications& Notifications::Shared() {
  return engine::ServiceSlot<Notifications>::Get([] {
    return std::make_unique<DesktopNotifications>(Paths::Current().DataDir() / "notifications",
                                                  std::make_unique<SessionBusPoster>());
  });
}

void Notifications::Install(std::unique_ptr<Notifications> notifications) {
  engine::ServiceSlot<Notifications>::Install(std::move(notifications));
}

// --- the session bus

SessionBusPoster::SessionBusPoster() {
  // Without an address libdbus would try to launch a bus; the desktop
  // either has one or shows nothing.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return;
  DBusError error;
  dbus_error_init(&error);
  // A private connection belongs to this object alone, which is why the destructor may close it;
  // libdbus forbids closing a shared one.
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  dbus_error_free(&error);
  if (!c) return;
  // By default libdbus ends the whole process when the bus connection drops; losing the bus must
  // not end the game.
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  connection_ = c;
}

SessionBusPoster::~SessionBusPoster() {
  if (!connection_) return;
  auto* c = static_cast<DBusConnection*>(connection_);
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

std::string SessionBusPoster::EscapeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Each input character is looked at once, so the ampersands of the entities added here are not
  // escaped again.
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

uint32_t SessionBusPoster::Post(const Notifications::Notification& n) {
  if (!connection_) return 0;
  auto* c = static_cast<DBusConnection*>(connection_);
  DBusMessage* msg = dbus_message_new_method_call(kService, kPath, kService, "Notify");
  if (!msg) return 0;
  const std::string appName = "VELT36 Daifugo";
  const std::string icon;
  // Only the body is escaped, since the service may read markup there; the title goes out
  // unchanged as the summary.
  const std::string body = EscapeMarkup(n.text);
  const char* appNameP = appName.c_str();
  const char* iconP = icon.c_str();
  const char* summaryP = n.title.c_str();
  const char* bodyP = body.c_str();
  // Zero asks for a new notification instead of replacing a shown one, and the expiry of -1 leaves
  // the display time to the service.
  dbus_uint32_t replaces = 0;
  dbus_int32_t expire = -1;
  DBusMessageIter it, sub;
  dbus_message_iter_init_append(msg, &it);
  // The order and types of the arguments must match the service's Notify method. The first append
  // that fails stops the chain, and the message is then not sent.
  bool ok = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &appNameP) &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &iconP) &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summaryP) &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &bodyP);
  // The actions and the hints are both empty, but they must still be present with their element
  // types for the signature to match.
  ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &sub) &&
       dbus_message_iter_close_container(&it, &sub);
  ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &sub) &&
       dbus_message_iter_close_container(&it, &sub);
  ok = ok && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
  uint32_t id = 0;
  if (ok) {
    DBusError error;
    dbus_error_init(&error);
    // The call waits for the reply, at most 500 ms, because the id needed by Remove comes back in
    // it. Without a usable reply the id stays 0, which callers take as nothing shown.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, msg, kCallTimeoutMs, &error);
    if (reply) {
      dbus_uint32_t shown = 0;
      if (dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &shown, DBUS_TYPE_INVALID))
        id = shown;
      dbus_message_unref(reply);
    }
    dbus_error_free(&error);
  }
  dbus_message_unref(msg);
  return id;
}

void SessionBusPoster::Remove(uint32_t shownId) {
  if (!connection_ || !shownId) return;
  auto* c = static_cast<DBusConnection*>(connection_);
  DBusMessage* msg = dbus_message_new_method_call(kService, kPath, kService, "CloseNotification");
  if (!msg) return;
  dbus_uint32_t id = shownId;
  if (dbus_message_append_args(msg, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    dbus_message_set_no_reply(msg, TRUE);
    // Sending only queues the message, so the flush is what writes it out; no reply is requested,
    // so there is none to wait for.
    dbus_connection_send(c, msg, nullptr);
    dbus_connection_flush(c);
  }
  dbus_message_unref(msg);
}

// --- the desktop stand-in

DesktopNotifications::DesktopNotifications(fs::path folder,
                                           std::unique_ptr<NotificationPoster> poster)
    : folder_(std::move(folder)), poster_(std::move(poster)) {
  Load();
}

void DesktopNotifications::Load() {
  scheduled_.clear();
  auto text = ReadPrivateFile(folder_ / kFile);
  if (!text) return;
  // With exceptions off, malformed text gives a discarded value, which fails the object test below
  // and leaves the schedule empty.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) return;
  for (const json& e : j["scheduled"]) {
    if (!e.is_object()) continue;
    Notification n;
    n.id = e.value("id", int64_t{0});
    n.channelId = e.value("channelId", "");
    n.title = e.value("title", "");
    n.text = e.value("text", "");
    n.smallIcon = e.value("smallIcon", "");
    n.number = e.value("number", 0);
    // An entry without a fireTime gets the epoch and is therefore due at the first Step.
    n.fireTime = Clock::time_point(std::chrono::milliseconds(e.value("fireTime", int64_t{0})));
    // The counter is not stored but rebuilt from the ids read: after entries 3 and 7 the next id
    // is 8, so no loaded id is given out twice.
    nextId_ = std::max(nextId_, n.id + 1);
    scheduled_.push_back(std::move(n));
  }
  Bound(scheduled_);
}

void DesktopNotifications::Save() const {
  json list = json::array();
  for (const Notification& n : scheduled_)
    list.push_back({{"id", n.id},
                    {"channelId", n.channelId},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"number", n.number},
                    {"fireTime", Millis(n.fireTime)}});
  // Invalid UTF-8 in a text is written as the replacement character; the default handler would
  // throw instead.
  WritePrivateFile(folder_, kFile,
                   json{{"scheduled", list}}.dump(-1, ' ', false, json::error_handler_t::replace));
}

void DesktopNotifications::RegisterNotificationChannel(const Channel& channel) {
  for (Channel& c : channels) {
    // Registering a known id again overwrites its entry in place, so the list keeps one channel
    // per id.
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  }
  channels.push_back(channel);
}

int64_t DesktopNotifications::SendNotification(Notification n) {
  n.id = nextId_++;
  scheduled_.push_back(std::move(n));
  Bound(scheduled_);
  Save();
  // The notification has been moved away by now, so its id is derived from the counter: with
  // nextId_ at 5 it gets 5, the counter becomes 6, and 5 is returned.
  return nextId_ - 1;
}

void DesktopNotifications::CancelAllNotifications() {
  scheduled_.clear();
  Save();
  // These are the ids the notification service gave, not the schedule's; entries that never showed
  // are not among them.
  for (uint32_t id : shown_)
    if (poster_) poster_->Remove(id);
  shown_.clear();
}

void DesktopNotifications::Step(Clock::time_point now) {
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // An entry due exactly at the given time is posted. Entries go out in list order, not by time,
    // and those that fell due while the game was not running go out at the first Step.
    if (it->fireTime > now) {
      ++it;
      continue;
    }
    if (poster_) {
      if (uint32_t shown = poster_->Post(*it)) shown_.push_back(shown);
    }
    // The entry leaves the schedule whether or not it could be shown, so a failed post is not
    // tried again.
    it = scheduled_.erase(it);
    changed = true;
  }
  // One write covers all entries posted in this step, and a step with nothing due leaves the file
  // alone.
  if (changed) Save();
}

}  // namespace platform
