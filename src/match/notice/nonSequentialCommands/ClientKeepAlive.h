#pragma once

#include <string>
#include <utility>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// The client's keep-alive answer, "clientKeepAlive" with the local time
// "yyMMddHHmmssS". The connection writes that message itself; this class
// only names its field.
class ClientKeepAlive : public Command {
 public:
  ClientKeepAlive() = default;
  explicit ClientKeepAlive(std::string time) : time(std::move(time)) {}

  std::string time;

  std::string Dump() const override { return "clientKeepAlive " + time; }
};

}  // namespace mallowfen::daifugo
