#pragma once

#include <string>

namespace mallowfen::daifugo {

class ByteBuffer;
class GameController;

// A message of the match server as an object. The decoders of the match link
// override ParseMessage and read the fields after the message name; the
// notices the offline referee builds are made with their plain constructors
// and never parsed.
class Command {
 public:
  Command() = default;
  Command(const Command&) = default;
  Command& operator=(const Command&) = default;
  virtual ~Command() = default;

  // Reads the fields after the name. A class without a decoder reads nothing
  // and gives false.
  virtual bool ParseMessage(ByteBuffer& buffer);
  // Applies the message to the match through the controller; nothing here.
  virtual void Execute(GameController& controller);
  // A one-line description for logs; "" here.
  virtual std::string Dump() const;

  bool InitWithParse(ByteBuffer& buffer) { return ParseMessage(buffer); }
};

}  // namespace mallowfen::daifugo
