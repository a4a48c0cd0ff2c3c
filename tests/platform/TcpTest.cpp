/*
 * Checks the length-prefixed framing and the TCP stream built on it, using real sockets on the
 * loopback address. A Listener plays the server: the test connects a TcpStream, accepts the other
 * end as a plain descriptor and writes or closes it directly. The stream does its network work on
 * its own thread and queues events, which the test collects by calling Drain as a main loop would.
 * The closing tests pin down one rule: a link ends once, seen either as a true result from Close
 * or as a single Closed event.
 */
#include "platform/Tcp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/TcpFrameBuffer.h"

namespace {

using namespace std::chrono_literals;
using platform::TcpCloseReason;
using platform::TcpEvent;
using platform::TcpFrameBuffer;
using platform::TcpOptions;
using platform::TcpStream;
using Bytes = std::vector<std::uint8_t>;

// The length field counts itself, so a payload of n bytes is announced as n + 4: "talk" becomes 0,
// 0, 0, 8 and then its four letters.
Bytes Frame(const std::string& payload) {
  auto length = static_cast<std::uint32_t>(payload.size() + 4);
  Bytes out;
  out.reserve(payload.size() + 4);
  // The highest byte goes first, and the cast keeps just the low eight bits of each shifted value.
  for (int shift : {24, 16, 8, 0})
    out.push_back(static_cast<std::uint8_t>(length >> shift));
  for (char c : payload)
    out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

Bytes Payload(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A listening socket on 127.0.0.1 with an ephemeral port.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address leaves the port at 0, which asks the system for a free one. getsockname
    // then reads back which port was given, so parallel runs do not collide.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // With a backlog the system completes connections by itself, so a client can be connected
    // before Accept is called.
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }

  // The next connection, or -1 after `max`.
  int Accept(std::chrono::milliseconds max = 5s) {
    pollfd p{fd_, POLLIN, 0};
    // poll gives 0 on a timeout and -1 on an error, and both become -1 here so that a missing
    // connection fails the test rather than hanging it.
    if (poll(&p, 1, static_cast<int>(max.count())) != 1) return -1;
    return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

void Write(int fd, const Bytes& bytes) {
  // MSG_NOSIGNAL turns a write to a closed peer into an error result; otherwise SIGPIPE would end
  // the whole test program. The ASSERT is possible because this function returns void.
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// True when the peer of `fd` closed its side within `max`.
bool SeesEndOfStream(int fd, std::chrono::milliseconds max = 5s) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(max.count())) != 1) return false;
  char c;
  // A result of 0 is the orderly end of the stream. Waiting data would give 1 and a reset -1, and
  // both count as false.
  return recv(fd, &c, 1, 0) == 0;
}

// Main-thread frames: drain until `done` says the events so far suffice.
template <typename Done>
std::vector<TcpEvent> DrainUntil(TcpStream& stream, Done done, std::chrono::seconds max = 5s) {
  std::vector<TcpEvent> all;
  auto end = std::chrono::steady_clock::now() + max;
  while (!done(all) && std::chrono::steady_clock::now() < end) {
    for (auto& e : stream.Drain())
      all.push_back(std::move(e));
    std::this_thread::sleep_for(1ms);
  }
  return all;
}

std::size_t Count(const std::vector<TcpEvent>& events, TcpEvent::Kind kind) {
  std::size_t n = 0;
  // The comparison adds 1 or 0 for each event.
  for (const auto& e : events)
    n += e.kind == kind;
  return n;
}

TEST(TcpFrameBuffer, ReassemblesFramesAcrossAppends) {
  TcpFrameBuffer buffer;
  Bytes two = Frame("first");
  Bytes second = Frame("second");
  two.insert(two.end(), second.begin(), second.end());
  // Both frames arrive in one append, and each Next call must hand out one of them, in order,
  // without its length prefix.
  buffer.Append(two.data(), two.size());
  EXPECT_EQ(buffer.Next(), Payload("first"));
  EXPECT_EQ(buffer.Next(), Payload("second"));
  EXPECT_FALSE(buffer.Next());

  Bytes split = Frame("split over three");
  // The frame is 20 bytes long. The first cut falls inside the length field, the second leaves 4
  // of the 16 payload bytes, and the last 12 bytes complete it.
  buffer.Append(split.data(), 3);
  EXPECT_FALSE(buffer.Next());
  buffer.Append(split.data() + 3, 5);
  EXPECT_FALSE(buffer.Next());
  buffer.Append(split.data() + 8, split.size() - 8);
  EXPECT_EQ(buffer.Next(), Payload("split over three"));
  // Nothing may be left over, since stray bytes would be read as the length of the next frame.
  EXPECT_EQ(buffer.Held(), 0u);
}

TEST(TcpFrameBuffer, ShortLengthsWaitAndBigOnesOverflow) {
  TcpFrameBuffer exactlyFour;
  // A length of 4 covers the prefix alone. Such an empty frame is not handed out, and its bytes
  // stay in the buffer.
  const std::uint8_t four[] = {0, 0, 0, 4};
  exactlyFour.Append(four, 4);
  EXPECT_FALSE(exactlyFour.Next());
  EXPECT_EQ(exactlyFour.Held(), 4u);

  TcpFrameBuffer stuck;  // a length below 5 is never consumed
  const std::uint8_t bad[] = {0, 0, 0, 3, 'x', 'y'};
  stuck.Append(bad, sizeof bad);
  EXPECT_FALSE(stuck.Next());

  // The capacity includes the prefix: 4 + 12 bytes fill these 16 exactly and still count as
  // fitting.
  TcpFrameBuffer small(16);
  Bytes fits = Frame(std::string(12, 'f'));  // exactly the capacity
  small.Append(fits.data(), fits.size());
  EXPECT_FALSE(small.Overflowed());
  EXPECT_EQ(small.Next(), Payload(std::string(12, 'f')));
  Bytes big = Frame(std::string(40, 'z'));
  // Three bytes of the 44-byte frame do fit, so no overflow is flagged yet. The remaining 41 go
  // beyond the capacity, and from then on no frame comes out.
  small.Append(big.data(), 3);
  EXPECT_FALSE(small.Overflowed());
  small.Append(big.data() + 3, big.size() - 3);
  EXPECT_FALSE(small.Next());
  EXPECT_TRUE(small.Overflowed());
}

TEST(TcpStream, FramesSplitAndJoinedReachTheQueueWhole) {
  Listener listener;
  TcpOptions options;
  options.readSize = 3;  // every frame is cut over several reads
  TcpStream stream(options);
  ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
  // A second Connect is refused while the first is under way or established.
  EXPECT_FALSE(stream.Connect("127.0.0.1", listener.port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  Bytes joined = Frame("talk");
  Bytes more = Frame("serverKeepAlive");
  joined.insert(joined.end(), more.begin(), more.end());
  Write(peer, joined);
  // At three bytes a read this frame of 3004 bytes takes more than a thousand reads, and it must
  // still arrive as one event.
  Write(peer, Frame(std::string(3000, 'k')));

  auto events =
      DrainUntil(stream, [](const auto& e) { return Count(e, TcpEvent::Kind::Frame) >= 3; });
  // One Connected event comes before the three frames.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, TcpEvent::Kind::Connected);
  EXPECT_EQ(events[1].frame, Payload("talk"));
  EXPECT_EQ(events[2].frame, Payload("serverKeepAlive"));
  EXPECT_EQ(events[3].frame, Payload(std::string(3000, 'k')));
  EXPECT_TRUE(stream.IsConnected());

  // And the other way: a synchronous send arrives as written.
  Bytes out = Frame("authenticate");
  ASSERT_TRUE(stream.Send(out.data(), out.size()));
  Bytes got(out.size());
  // MSG_WAITALL makes recv wait for the full length, so a send that arrives in pieces is not
  // mistaken for a short one.
  ASSERT_EQ(recv(peer, got.data(), got.size(), MSG_WAITALL), static_cast<ssize_t>(got.size()));
  EXPECT_EQ(got, out);
  close(peer);
}

TEST(TcpStream, JoinedFramesInOneReadKeepTheirOrder) {
  Listener listener;
  TcpStream stream;
  ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  Bytes all;
  for (int i = 0; i < 20; ++i) {
    Bytes f = Frame("m" + std::to_string(i));
    all.insert(all.end(), f.begin(), f.end());
  }
  // All twenty frames leave in a single send, so the reader may find many of them in one read and
  // must queue them all, not just the first.
  Write(peer, all);
  auto events =
      DrainUntil(stream, [](const auto& e) { return Count(e, TcpEvent::Kind::Frame) >= 20; });
  ASSERT_EQ(Count(events, TcpEvent::Kind::Frame), 20u);
  // Index 0 holds the Connected event, so frame i is found at 1 + i.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(events[1 + i].frame, Payload("m" + std::to_string(i)));
  close(peer);
}

TEST(TcpStream, PeerCloseIsReportedOnce) {
  Listener listener;
  TcpStream stream;
  ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  close(peer);
  auto events =
      DrainUntil(stream, [](const auto& e) { return Count(e, TcpEvent::Kind::Closed) >= 1; });
  ASSERT_EQ(Count(events, TcpEvent::Kind::Closed), 1u);
  EXPECT_EQ(events.back().reason, TcpCloseReason::PeerClosed);
  // After the peer's close the stream counts as ended for every call: Close has nothing left to
  // do, Send refuses, and neither of them queues another event.
  EXPECT_FALSE(stream.IsConnected());
  EXPECT_FALSE(stream.Close());  // already closed by the reader
  EXPECT_FALSE(stream.Send("x", 1));
  EXPECT_TRUE(stream.Drain().empty());
}

TEST(TcpStream, CloseFromBothSidesAtOnceHappensOnce) {
  Listener listener;
  // Which side wins depends on timing, so the race is run many times with a new stream each round.
  for (int round = 0; round < 30; ++round) {
    TcpStream stream;
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
    int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    // Waits until the link is up, since closing during the connect is a different case with a test
    // of its own.
    DrainUntil(stream, [&](const auto&) { return stream.IsConnected(); });
    std::thread remote([peer] { close(peer); });
    bool closedHere = stream.Close();
    // The thread must be joined before its object goes out of scope, or the program would
    // terminate.
    remote.join();
    std::this_thread::sleep_for(2ms);  // give a late reader the chance to report twice
    auto events = stream.Drain();
    // Either Close won and returned true with no event, or the reader won and Close returned false
    // beside one Closed event. The sum is 1 both ways; 0 would be a lost close and 2 a doubled
    // one.
    EXPECT_EQ(static_cast<std::size_t>(closedHere) + Count(events, TcpEvent::Kind::Closed), 1u)
        << "round " << round;
    EXPECT_FALSE(stream.Close());
  }
}

TEST(TcpStream, LocalCloseReachesThePeer) {
  Listener listener;
  TcpStream stream;
  ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  DrainUntil(stream, [&](const auto&) { return stream.IsConnected(); });
  EXPECT_TRUE(stream.Close());
  EXPECT_TRUE(SeesEndOfStream(peer));
  // A local close queues no event, because the caller already has the answer in the return value.
  EXPECT_TRUE(stream.Drain().empty());
  close(peer);
}

TEST(TcpStream, CancelDuringConnectClosesAndReportsNothing) {
  Listener listener;
  std::mutex m;
  std::condition_variable cv;
  bool connectedOnWorker = false;
  bool release = false;
  TcpOptions options;
  // The hook runs on the worker once the socket is connected but before the stream takes over the
  // link. It reports that point and then holds the worker there, so the close below falls into
  // this gap on every run. Waiting on `cv` gives up the lock, which lets the test thread in.
  options.testSeam.afterConnect = [&] {
    std::unique_lock lock(m);
    connectedOnWorker = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  };
  int peer = -1;
  {
    // The stream lives in an inner block because its hook refers to `m`, `cv` and the flags
    // outside, which must outlast the worker.
    TcpStream stream(options);
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
    {
      std::unique_lock lock(m);
      // The predicate also covers a worker that signalled before this wait began.
      ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return connectedOnWorker; }));
    }
    // Accepting works although the stream is not connected yet from its own point of view: the
    // system has already finished the handshake.
    peer = listener.Accept();
    ASSERT_GE(peer, 0);
    EXPECT_FALSE(stream.Close());  // no link was handed over yet
    {
      std::lock_guard lock(m);
      release = true;
      cv.notify_all();
    }
    EXPECT_TRUE(SeesEndOfStream(peer));  // the late connection was closed at once
    EXPECT_TRUE(stream.Drain().empty());
    EXPECT_FALSE(stream.IsConnected());
  }
  close(peer);
}

TEST(TcpStream, ConnectFailureIsReported) {
  int port;
  {
    // Taking a port from a listener and then closing it gives a number that was just free, so
    // connecting there is refused.
    Listener closedSoon;
    port = closedSoon.port();
  }
  TcpStream stream;
  // Connect returning true means only that the attempt has begun; the failure follows later as an
  // event.
  ASSERT_TRUE(stream.Connect("127.0.0.1", port));
  auto events = DrainUntil(stream, [](const auto& e) { return !e.empty(); });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TcpEvent::Kind::ConnectFailed);
  EXPECT_FALSE(events[0].error.empty());

  TcpStream badHost;
  // The invalid top-level name is reserved and does not resolve. Name lookup can be slow, hence
  // the longer limit of 20 seconds.
  ASSERT_TRUE(badHost.Connect("host.invalid", 80));
  events = DrainUntil(
      badHost, [](const auto& e) { return !e.empty(); }, 20s);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, TcpEvent::Kind::ConnectFailed);
}

TEST(TcpStream, OversizedFrameClosesTheLink) {
  Listener listener;
  TcpOptions options;
  // The frame sent below takes 204 bytes and can never fit into 64, so waiting for more data would
  // not help and the stream ends the link itself.
  options.bufferCapacity = 64;
  TcpStream stream(options);
  ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  Write(peer, Frame(std::string(200, 'o')));
  auto events =
      DrainUntil(stream, [](const auto& e) { return Count(e, TcpEvent::Kind::Closed) >= 1; });
  ASSERT_EQ(Count(events, TcpEvent::Kind::Closed), 1u);
  EXPECT_EQ(events.back().reason, TcpCloseReason::Overflow);
  // The part of the frame that did arrive must not be passed on as if it were a whole one.
  EXPECT_EQ(Count(events, TcpEvent::Kind::Frame), 0u);
  EXPECT_TRUE(SeesEndOfStream(peer));
  close(peer);
}

}  // namespace
