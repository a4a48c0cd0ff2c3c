#pragma once

#include <string>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeTalk": a seat shows a stamp. Shown by the match screen at once.
class NoticeTalk : public Command {
 public:
  NoticeTalk() = default;
  NoticeTalk(int who, int shutampId) : who(who), shutampId(shutampId) {}

  int who = 0;
  int shutampId = 0;

  std::string Dump() const override {
    return "noticeTalk " + std::to_string(who) + " " + std::to_string(shutampId);
  }
};

}  // namespace mallowfen::daifugo
