#pragma once

#include <string>

#include "match/client/ByteBuffer.h"

namespace mallowfen::daifugo {

// Why a match-server connection ended.
enum class SocketDisconnectType : int {
  Normal = 0,            // the client closed it itself
  NotReachable = 1,      // the device has no network at all
  NotConnected = 2,      // the TCP link no longer reports itself connected
  NullStream = 3,        // a read completed but the stream is gone
  SockeError = 4,        // defined; never raised
  ZeroByteRecieved = 5,  // the server closed the connection
  KeepAliveTimeout = 6,  // raised by the connection's keep-alive
  Unknown = 7,           // defined; never raised
  ProtocolError = 8,     // a frame length below 5 or above the 1 MiB limit
};

// What the transport tells its user. Every call arrives on the main thread,
// from the transport's per-frame step.
class SocketClientHandler {
 public:
  virtual ~SocketClientHandler() = default;
  virtual void OnBeginConnect(std::string ipaddr, int port) = 0;  // never called by the transport
  virtual void OnConected() = 0;
  virtual void OnConectedFailed() = 0;
  virtual void OnDisconected(SocketDisconnectType type) = 0;
  virtual void OnReciveMessage(ByteBuffer buffer) = 0;
};

}  // namespace mallowfen::daifugo
