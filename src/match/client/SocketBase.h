#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "match/client/ByteBuffer.h"
#include "match/client/SocketClientHandler.h"
#include "platform/Tcp.h"

namespace mallowfen::daifugo {

// One connection to the match server. The platform stream connects on a
// worker and reads on its own thread, cutting the byte stream into frames
// (4-byte big-endian length that counts itself) and queueing them; the
// main thread's per-frame step `Update` takes what arrived, in order, and
// hands it to the handler, then checks that the network and the link are
// still there. One object serves one connection attempt; a closed one is
// not reconnected.
class SocketBase {
 public:
  static constexpr int BufferSize = 1024;            // one read
  static constexpr int TmpBufferSize = 1024 * 1024;  // reassembly limit

  explicit SocketBase(SocketClientHandler* handler, platform::TcpOptions options = {});
  virtual ~SocketBase();
  SocketBase(const SocketBase&) = delete;
  SocketBase& operator=(const SocketBase&) = delete;

  void SetHandler(SocketClientHandler* handler) { socketClientHandler = handler; }

  // False when this object already has an attempt (connecting, connected or
  // closed); otherwise starts the connect and returns true.
  virtual bool Connect(const std::string& host, int port);
  // Closes with `Normal` when connected; a connect still running is
  // cancelled and reports nothing.
  void Disconnect();
  // Closes with the given reason when connected (the connection's keep-alive).
  void Close(SocketDisconnectType type) { OnDisconnect(type); }
  // Writes the bytes synchronously; nothing without a link; a write error is
  // left to the next frame's check.
  void Send(const ByteBuffer& buffer);
  void Send(const std::uint8_t* data, int length);

  // The per-frame step (main thread).
  virtual void Update();

  bool connected() const { return connected_; }
  bool attempted() const { return attempted_; }
  bool closed() const { return closed_; }

 protected:
  // Closes the link once and tells the handler.
  void OnDisconnect(SocketDisconnectType type);

  SocketClientHandler* socketClientHandler = nullptr;

 private:
  // Hands the queued messages to the handler in order; false when a handler
  // call closed the link (the rest is dropped).
  bool HandOutQueued();
  // Takes the stream's events in order; false once the link closed or a
  // callback closed it.
  bool TakeEvents();

  std::unique_ptr<platform::TcpStream> stream_;
  // Received messages between the stream's queue and the handler.
  std::mutex queueMutex_;
  std::deque<ByteBuffer> queueRecieves;
  bool attempted_ = false;
  bool connected_ = false;
  bool closed_ = false;
};

}  // namespace mallowfen::daifugo
