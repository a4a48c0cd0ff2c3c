// Notices and event notices, from the tables of content/notices.json.
#include <algorithm>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

// A table's picture is a path under the asset base; a full address stays.
std::string PictureUrl(const std::string& base, const std::string& path) {
  if (path.empty() || path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0) return path;
  return base + path;
}

}  // namespace

int Game::LatestNoticeId() const {
  int latest = 0;
  for (const auto& n : content_.List("notices"))
    latest = std::max(latest, n.value("noticeId", 0));
  return latest;
}

bool Game::StartupNotice(const json& profile) const {
  return startupPopups_ || profile.value("startupNotice", false);
}

// The "startup" admin event: the popups the player's next login shows, each
// on unless the body says false ("daily", "subscription", "special",
// "birthday", "comeBack"), and the unread notices ("notice").
json Game::AdminStartup(User& u, const json& body) {
  json next = json::object();
  for (const char* key : {"daily", "subscription", "special", "birthday", "comeBack"}) {
    const json& v = body.contains(key) ? body[key] : json(true);
    if (!v.is_boolean()) throw BadRequest{std::string(key) + " must be true or false"};
    next[key] = v.get<bool>();
  }
  const json& notice = body.contains("notice") ? body["notice"] : json(true);
  if (!notice.is_boolean()) throw BadRequest{"notice must be true or false"};
  u.profile["startupNext"] = next;
  u.profile["startupNotice"] = notice.get<bool>();
  return {{"startup", next}, {"notice", notice}};
}

void Game::LoginBonusLists(json& info) const {
  info["userSsLoginBonusList"] = content_.List("subscriptionLoginBonus");
  info["userComeBackLoginBonusList"] = content_.List("comeBackLoginBonus");
  info["userSpecialLoginBonusList"] = content_.List("specialLoginBonuses");
  info["userBirthdayLoginBonusList"] = content_.List("birthdayLoginBonuses");
}

void Game::SetStartupSheets(const json& sheets) {
  json checked = json::object();
  for (const char* key : {"daily", "subscription", "special", "birthday", "comeBack"}) {
    const json& v = sheets.contains(key) ? sheets[key] : json(false);
    if (!v.is_boolean()) throw BadRequest{std::string(key) + " must be true or false"};
    checked[key] = v.get<bool>();
  }
  std::lock_guard lock(startupMu_);
  startupSheets_ = checked;
}

json Game::TakeStartupFlags(User& u) const {
  json flags = json::object();
  {
    std::lock_guard lock(startupMu_);
    for (const char* key : {"daily", "subscription", "special", "birthday", "comeBack"})
      flags[key] = startupSheets_ ? startupSheets_->value(key, false) : startupPopups_.load();
  }
  auto it = u.profile.find("startupNext");
  if (it != u.profile.end() && it->is_object()) {
    for (const char* key : {"daily", "subscription", "special", "birthday", "comeBack"})
      flags[key] = it->value(key, false);
    u.profile.erase("startupNext");
  }
  return flags;
}

// The list, newest first as the table holds it. The reply's own player data
// carries the read mark as it was, so the client can mark what is new; the
// mark then moves to the newest notice for every later reply.
json Game::getMstNotice(Ctx& c) {
  json list = json::array();
  for (const auto& n : content_.List("notices")) {
    list.push_back({{"noticeId", n.value("noticeId", 0)},
                    {"title", n.value("title", "")},
                    {"body", n.value("body", "")},
                    {"imageUrl", PictureUrl(op_.AssetBase(), n.value("imageUrl", ""))},
                    {"postingBeginDt", n.value("postingBeginDt", "")}});
  }
  json reply = {{"mstNoticeList", list}, {"userData", UserData(*c.user)}};
  // Read now: the start-up queue does not open the list again.
  reply["userData"]["needDispNotice"] = false;
  c.user->profile["lastNoticeId"] = LatestNoticeId();
  c.user->profile.erase("startupNotice");
  return reply;
}

// An event's notices by the event's notice id; 0 lists every event's, an
// unknown id none.
json Game::getMstEventNotice(Ctx& c) {
  const int64_t eventId = ReqInt(c.req, "eventId");
  json list = json::array();
  for (const auto& n : content_.List("eventNotices")) {
    if (eventId != 0 && n.value("eventId", int64_t{0}) != eventId) continue;
    list.push_back({{"noticeId", n.value("noticeId", 0)},
                    {"title", n.value("title", "")},
                    {"body", n.value("body", "")},
                    {"imageUrl", PictureUrl(op_.AssetBase(), n.value("imageUrl", ""))},
                    {"dispDt", n.value("dispDt", "")}});
  }
  return {{"mstEventNoticeList", list}};
}

}  // namespace refserver
