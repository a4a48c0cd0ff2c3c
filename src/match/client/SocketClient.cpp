/*
 * Builds, encrypts, reads and decrypts named messages on top of the framed link. A connection
 * starts plain; InitCrypt derives the key and sets the level, and from then on
 * CreateMessageBuffer, SendCommand and GetCommand follow that shared level. A message must be
 * built and sent with the same `dontCrypt`, because the flag byte shifts all that follows it.
 */
#include "match/client/SocketClient.h"

#include <openssl/evp.h>

#include "platform/OperatorConfig.h"

namespace mallowfen::daifugo {

SocketClient::SocketClient(SocketClientHandler* handler, platform::TcpOptions options)
    : SocketBase(handler, std::move(options)) {}

bool SocketClient::Connect(const std::string& host, int port) {
  socketSecurityLevel = SocketSecurityLevel::none;
  socketSecurityType = SocketSecurityType::unknown;
  socketSecurityBytes.clear();
  return SocketBase::Connect(host, port);
}

ByteBuffer SocketClient::CreateMessageBuffer(const std::string& messageName, bool dontCrypt) const {
  ByteBuffer buffer;
  buffer.WriteInt(0);
  // The zero can't be mistaken for a plain message, where this place holds the name's length,
  // which is above zero for a non-empty name.
  if (!dontCrypt && socketSecurityLevel != SocketSecurityLevel::none) buffer.WriteByte(0);
  buffer.WriteString(messageName);
  return buffer;
}

void SocketClient::SendCommand(ByteBuffer& buffer, bool dontCrypt) {
  if (buffer.Length() < 5) return;
  bool flagged = buffer.Length() > 4 && buffer.buffer[4] == 0;
  if (!dontCrypt && flagged) {
    if (socketSecurityLevel == SocketSecurityLevel::level2) {
      buffer.Encrypt(5, socketSecurityBytes, 0);
    } else if (socketSecurityLevel == SocketSecurityLevel::level1 && buffer.Length() > 5) {
      // Skips the length (0 to 3), the flag (4), the name's length byte (5) and the name itself:
      // for "talk" encryption starts at 6 + 4 = 10.
      buffer.Encrypt(6 + buffer.buffer[5], socketSecurityBytes, 0);
    }
  }
  // Fills the room left at the front once the size is final. The length counts itself: an
  // encrypted "talk" with one int is 4 + 1 + 5 + 4 = 14.
  buffer.WriteInt(0, buffer.Length());
  Send(buffer);
}

std::optional<std::string> SocketClient::GetCommand(ByteBuffer& buffer) const {
  try {
    // A non-zero first byte is the name's length in an unflagged message, so plain messages are
    // still accepted after encryption is switched on.
    if (socketSecurityLevel == SocketSecurityLevel::none || buffer.Remaining() == 0 ||
        buffer.buffer[static_cast<std::size_t>(buffer.read_pointer)] != 0) {
      return buffer.ReadString8();
    }
    buffer.ReadByte();  // the flag
    switch (socketSecurityLevel) {
      case SocketSecurityLevel::level1: {
        // At level 1 the name is plain and must be read before decrypting, which then begins at
        // the fields; level 2 needs the reverse order, as the name is encrypted too.
        std::string name = buffer.ReadString8();
        buffer.Decrypt(socketSecurityBytes, 0);
        return name;
      }
      case SocketSecurityLevel::level2:
        buffer.Decrypt(socketSecurityBytes, 0);
        return buffer.ReadString8();
      default:
        return std::nullopt;
    }
  } catch (const ByteBufferError&) {
    return std::nullopt;
  }
}

// The level drops to plain first and is raised only in the last line, after the type and key are
// set, so an exception on the way never leaves encryption on with a half-made key. Level 0 ends
// the settings: no type or seed is read after it.
void SocketClient::InitCrypt(ByteBuffer& buffer) {
  socketSecurityLevel = SocketSecurityLevel::none;
  if (buffer.Remaining() == 0) return;
  int level = buffer.ReadByte();
  if (level == 0) return;
  int type = buffer.ReadByte();
  std::string seed = buffer.ReadString8();
  if (type != 1 && type != 11 && type != 12) {
    socketSecurityType = SocketSecurityType::unknown;
    throw ByteBufferError("unknown hash kind");
  }
  if (level != 1 && level != 2) throw ByteBufferError("unknown security level");
  socketSecurityType = static_cast<SocketSecurityType>(type);
  const platform::Secret prefix =
      platform::OperatorConfig::Read(&platform::OperatorConfig::matchKeyPrefix);
  socketSecurityBytes = MakeKey(prefix.Reveal(), seed, socketSecurityType);
  socketSecurityLevel = static_cast<SocketSecurityLevel>(level);
}

std::vector<std::uint8_t> SocketClient::MakeKey(const std::string& prefix, const std::string& seed,
                                                SocketSecurityType type) {
  const EVP_MD* md = nullptr;
  switch (type) {
    case SocketSecurityType::MD5:
      md = EVP_md5();
      break;
    case SocketSecurityType::SHA256:
      md = EVP_sha256();
      break;
    case SocketSecurityType::SHA512:
      md = EVP_sha512();
      break;
    case SocketSecurityType::unknown:
      return {};
  }
  std::string text = prefix + seed;
  // Sized for the largest digest and then cut to what was written, for example 16 bytes for MD5 or
  // 32 for SHA256.
  std::vector<std::uint8_t> key(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), key.data(), &size, md, nullptr) != 1) return {};
  key.resize(size);
  // Overwrites the joined prefix and seed; going through volatile keeps the compiler from dropping
  // these writes as dead stores.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i)
    p[i] = 0;
  return key;
}

}  // namespace mallowfen::daifugo
