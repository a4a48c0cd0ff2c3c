#pragma once

#include <string>
#include <vector>

namespace mallowfen::daifugo {

// What a match view has been asked to show, one line a call ("ShowPass 2"),
// kept while its own drawing is still to come; tests and the headless runs
// read it.
class ViewLog {
 public:
  std::vector<std::string> calls;

  void Note(std::string line) { calls.push_back(std::move(line)); }
  bool Saw(const std::string& line) const {
    for (const std::string& c : calls)
      if (c == line) return true;
    return false;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& c : calls)
      if (c == line) ++n;
    return n;
  }
};

}  // namespace mallowfen::daifugo
