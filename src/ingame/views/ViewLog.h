#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace mallowfen::daifugo {

// What a match view has been asked to show, one line a call ("ShowPass 2"),
// beside what it draws; the headless tests read it to tell what a player
// was shown. It keeps the last kCapacity lines, so a long run holds no more.
class ViewLog {
 public:
  static constexpr std::size_t kCapacity = 512;

  std::deque<std::string> calls;

  void Note(std::string line) {
    if (calls.size() >= kCapacity) calls.pop_front();
    calls.push_back(std::move(line));
  }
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
