/*
 * Logs the text before answering, then takes that app's oldest queued result, or notAvailable when
 * none is left.
 */
#include "platform/ScriptedShare.h"

namespace platform {

Share::Result ScriptedShare::Send(App app, const std::string& text) {
  shared_.push_back({app, text});
  std::deque<Result>& queue = app == App::line ? line_ : twitter_;
  if (queue.empty()) return Result::notAvailable;
  Result r = queue.front();
  queue.pop_front();
  return r;
}

}  // namespace platform
