#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/client/SocketBase.h"
#include "platform/Secret.h"

namespace mallowfen::daifugo {

// The message layer over SocketBase: each frame carries an optional
// encryption flag byte (0x00), the message name as String8 and the fields.
// After authentication the server may switch on an XOR layer: level 1 covers
// the fields, level 2 the name (its length byte included) and the fields;
// the key stream restarts with every message. The key is a hash of the
// operator's 2-character match-link prefix followed by the server's seed.
class SocketClient : public SocketBase {
 public:
  enum class SocketSecurityLevel : int { none = 0, level1 = 1, level2 = 2 };
  enum class SocketSecurityType : int { unknown = -1, MD5 = 1, SHA256 = 11, SHA512 = 12 };

  // The match-link prefix is the installed operator's `matchKeyPrefix`, read
  // when the server switches the layer on.
  explicit SocketClient(SocketClientHandler* handler, platform::TcpOptions options = {});

  // Plain level, no key; then SocketBase::Connect.
  bool Connect(const std::string& host, int port) override;

  // A new message: a 4-byte room for the length, the flag byte when the
  // connection encrypts and `dontCrypt` is false, and the name.
  ByteBuffer CreateMessageBuffer(const std::string& messageName, bool dontCrypt) const;
  // Encrypts unless dontCrypt, writes the total length at 0 and sends.
  void SendCommand(ByteBuffer& buffer, bool dontCrypt);
  // Reads the flag and the name of a received message and decrypts it in
  // place; the read pointer is left at the first field. None when the name
  // cannot be read.
  std::optional<std::string> GetCommand(ByteBuffer& buffer) const;
  // Reads the security settings that follow "successAuthenticate". Throws
  // ByteBufferError for an unknown hash kind (the level stays plain).
  void InitCrypt(ByteBuffer& buffer);

  SocketSecurityLevel securityLevel() const { return socketSecurityLevel; }
  SocketSecurityType securityType() const { return socketSecurityType; }

  // The key for a prefix, seed and hash kind (empty for an unknown kind).
  static std::vector<std::uint8_t> MakeKey(const std::string& prefix, const std::string& seed,
                                           SocketSecurityType type);

 private:
  SocketSecurityLevel socketSecurityLevel = SocketSecurityLevel::none;
  SocketSecurityType socketSecurityType = SocketSecurityType::unknown;
  std::vector<std::uint8_t> socketSecurityBytes;
};

}  // namespace mallowfen::daifugo
