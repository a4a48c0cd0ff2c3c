#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TcpCloseReason {
  PeerClosed,  // a read returned 0 bytes: the server closed the connection
  ReadError,   // the stream failed while reading
  Overflow,    // more than the buffer's capacity without a complete frame
  Malformed,   // a frame length below 5: the stream cannot be cut any further
};

// What the connection's threads report to the main thread, in order.
struct TcpEvent {
  enum class Kind { Connected, ConnectFailed, Frame, Closed };
  Kind kind = Kind::Frame;
  std::vector<std::uint8_t> frame;                     // Frame: the bytes after the 4-byte length
  TcpCloseReason reason = TcpCloseReason::PeerClosed;  // Closed
  std::string error;                                   // ConnectFailed, Closed
};

struct TcpOptions {
  std::size_t readSize = 1024;            // bytes asked for by one read
  std::size_t bufferCapacity = 1u << 20;  // reassembly buffer
  std::chrono::seconds sendTimeout{5};    // a send blocked this long fails

  // What tests hook into a stream; empty in the game.
  struct TestSeam {
    // Runs on the connect worker after the TCP connection stands and before
    // it is handed over, so that a test can cancel in between.
    std::function<void()> afterConnect;
  };
  TestSeam testSeam;
};

// A client stream to the match server. `Connect` opens the connection on a
// worker; the worker then reads it, cutting the byte stream into frames
// (TcpFrameBuffer), and leaves everything it sees in a queue under one lock
// that the main thread empties with `Drain` each frame. Sending is
// synchronous on the caller's thread.
//
// The link is closed exactly once: either the main thread's `Close` returns
// true (and no Closed event follows), or the reader finds the link broken and
// queues one Closed event (and `Close` returns false). A connect that
// completes after `Close` was called is closed at once and reported to nobody.
// One object serves one connection attempt.
class TcpStream {
 public:
  explicit TcpStream(TcpOptions options = {});
  ~TcpStream();  // closes like Close, reports nothing more
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;

  // Starts the connect worker; false when this object already had an attempt.
  bool Connect(const std::string& host, int port);

  // Everything queued since the last call, in order (main thread).
  std::vector<TcpEvent> Drain();

  // Writes all bytes; false when not connected or the write failed (the
  // broken link then shows in IsConnected or as a Closed event).
  bool Send(const void* data, std::size_t size);

  // Connected, and the socket reports no error or hang-up.
  bool IsConnected() const;

  // Closes the link, or cancels a connect still running. True when this call
  // closed an open link; false when there was none (never connected, still
  // connecting, or already closed by the reader). Events not drained yet are
  // dropped.
  bool Close();

 private:
  struct Shared;
  static void Run(std::shared_ptr<Shared> shared, std::string host, int port);
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
