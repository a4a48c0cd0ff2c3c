#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Share.h"

namespace platform {

// Sharing for tests and walks: records every text the game tried to share
// and answers from a queue per app (not available when empty, as the
// desktop does).
class ScriptedShare final : public Share {
 public:
  struct Entry {
    App app;
    std::string text;
  };

  void Answer(App app, Result result) { (app == App::line ? line_ : twitter_).push_back(result); }
  const std::vector<Entry>& shared() const { return shared_; }

 protected:
  Result Send(App app, const std::string& text) override;

 private:
  std::deque<Result> line_;
  std::deque<Result> twitter_;
  std::vector<Entry> shared_;
};

}  // namespace platform
