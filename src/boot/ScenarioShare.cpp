// The scenario runner's lines for sharing: the scripted answers, the texts
// the game shared, and the address a shared invitation carries.
#include <regex>
#include <string>

#include "boot/ScenarioRunner.h"
#include "boot/ScenarioScript.h"
#include "platform/ScriptedShare.h"

namespace {

// Every word but "line" means twitter; Check has let only those two through.
platform::Share::App AppOf(const std::string& word) {
  return word == "line" ? platform::Share::App::line : platform::Share::App::twitter;
}

}  // namespace

std::string ScenarioRunner::Share(const ScenarioCommand& c) {
  const auto& w = c.words;
  if (!share_) return "share: no scripted sharing";
  using Result = platform::Share::Result;
  // w[0] is "answer", so the app is w[1] and the result w[2]. What is neither ok nor error is
  // "unavailable", the one word left after Check.
  const Result r = w[2] == "ok"      ? Result::success
                   : w[2] == "error" ? Result::error
                                     : Result::notAvailable;
  share_->Answer(AppOf(w[1]), r);
  return "";
}

std::string ScenarioRunner::ExpectShare(const ScenarioCommand& c) const {
  const auto& w = c.words;
  if (!share_) return "expect share: no scripted sharing";
  const platform::Share::App app = AppOf(w[1]);
  int count = 0;
  // One equal text is enough, however early it was shared. The whole text must match once
  // variables are filled in.
  for (const auto& e : share_->shared()) {
    if (e.app != app) continue;
    ++count;
    if (e.text == WithVars(w[2])) return "";
  }
  return "expect share " + w[1] + ": not shared (" + std::to_string(count) + " shared to it)";
}

std::string ScenarioRunner::SharedLink() const {
  if (!share_ || share_->shared().empty()) return "";
  // Built once and kept. A match runs up to the next blank, and only the latest text is searched,
  // whichever app it went to.
  static const std::regex address(R"(https?://[^\s]+)");
  std::smatch m;
  const std::string& text = share_->shared().back().text;
  return std::regex_search(text, m, address) ? m.str(0) : "";
}
