#pragma once

#include <string>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeMatching": how many entrants the forming match has so far.
class noticeMatching : public Command {
 public:
  noticeMatching() = default;
  noticeMatching(int count, int max) : count(count), max(max) {}

  int count = 0;  // entrants so far
  int max = 0;    // entrants needed

  std::string Dump() const override {
    return "noticeMatching " + std::to_string(count) + "/" + std::to_string(max);
  }
};

}  // namespace mallowfen::daifugo
