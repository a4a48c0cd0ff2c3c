/*
 * Runs one TCP connection attempt on a detached worker that resolves the host, connects and then
 * reads until the link ends. The worker and the owning TcpStream share one state block: frames and
 * state changes pass through its event queue, while Send writes directly on the caller's thread.
 * Whichever side first moves the state out of Connected, under the mutex, decides how the close is
 * reported. Both sides end an open link with shutdown, and the worker alone closes the descriptor.
 * An object that has left Idle cannot connect again.
 */
#include "platform/Tcp.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/TcpFrameBuffer.h"

namespace platform {

namespace {

enum class State { Idle, Connecting, Connected, Closed };

}  // namespace

// Owned jointly by the stream and the worker, so the detached worker can still finish after the
// TcpStream is destroyed. Where both locks are held, mutex is taken before fdMutex; keep that
// order to avoid a deadlock.
struct TcpStream::Shared {
  explicit Shared(TcpOptions o) : options(std::move(o)) {}

  TcpOptions options;

  // Guards state and the event queue.
  std::mutex mutex;
  State state = State::Idle;
  bool cancelled = false;
  std::deque<TcpEvent> events;
  // Written under mutex, but atomic so that Send and IsConnected can read it without taking that
  // lock.
  std::atomic<bool> connected{false};

  // Guards the descriptor's lifetime: send, shutdown and the final close.
  std::mutex fdMutex;
  int fd = -1;

  void Push(TcpEvent event) { events.push_back(std::move(event)); }

  // The reader found the link broken: close once, report once.
  void CloseFromReader(TcpCloseReason reason, std::string error) {
    {
      std::lock_guard lock(mutex);
      // If Close came first the state is already Closed, and the reader queues nothing.
      if (state != State::Connected) return;
      state = State::Closed;
      connected = false;
      TcpEvent event;
      event.kind = TcpEvent::Kind::Closed;
      event.reason = reason;
      event.error = std::move(error);
      Push(std::move(event));
    }
    std::lock_guard lock(fdMutex);
    // Shutdown and not close: the descriptor number stays taken until the worker's final close, so
    // a concurrent Send cannot write to a reused number.
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
  }
};

TcpStream::TcpStream(TcpOptions options) : shared_(std::make_shared<Shared>(std::move(options))) {}

TcpStream::~TcpStream() {
  Close();
}

bool TcpStream::Connect(const std::string& host, int port) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->state != State::Idle) return false;
    shared_->state = State::Connecting;
  }
  try {
    std::thread(&TcpStream::Run, shared_, host, port).detach();
  } catch (const std::system_error& e) {
    // A thread that cannot start is reported through the queue like any other failed connect.
    // Connect still returns true, because the attempt is used up.
    std::lock_guard lock(shared_->mutex);
    shared_->state = State::Closed;
    TcpEvent event;
    event.kind = TcpEvent::Kind::ConnectFailed;
    event.error = std::string("cannot start the connect worker: ") + e.what();
    shared_->Push(std::move(event));
  }
  return true;
}

void TcpStream::Run(std::shared_ptr<Shared> shared, std::string host, int port) {
  auto fail = [&](std::string error) {
    std::lock_guard lock(shared->mutex);
    // After a cancel the state is already Closed and the caller expects no event.
    if (shared->cancelled) return;
    shared->state = State::Closed;
    TcpEvent event;
    event.kind = TcpEvent::Kind::ConnectFailed;
    event.error = std::move(error);
    shared->Push(std::move(event));
  };
  if (port < 1 || port > 65535) return fail("bad port " + std::to_string(port));

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) return fail(std::string("cannot resolve the host: ") + gai_strerror(rc));
  int fd = -1;
  std::string error = "no address";
  // Tries the resolved addresses in order until one connects. A failed socket is closed and fd set
  // back to -1, so the test after the loop can tell success; error keeps the last failure.
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      error = std::strerror(errno);
      continue;
    }
    int c;
    do {
      c = connect(fd, a->ai_addr, a->ai_addrlen);
    } while (c != 0 && errno == EINTR);
    if (c == 0) break;
    error = std::strerror(errno);
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) return fail("cannot connect: " + error);

  int one = 1;
  // Turns off Nagle's algorithm, so small messages are sent without waiting for earlier data to be
  // acknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  timeval sendTimeout{};
  sendTimeout.tv_sec = static_cast<time_t>(shared->options.sendTimeout.count());
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);

  if (shared->options.testSeam.afterConnect) shared->options.testSeam.afterConnect();

  {
    // The cancel check and the switch to Connected share one lock, so a Close falls either before
    // them, and the socket is dropped silently, or after them, and it closes an open link.
    std::lock_guard lock(shared->mutex);
    if (shared->cancelled) {
      close(fd);  // the caller gave up: nobody hears of this connection
      return;
    }
    {
      std::lock_guard fdLock(shared->fdMutex);
      // Stored before connected becomes true, so a Send that sees the flag also finds the
      // descriptor.
      shared->fd = fd;
    }
    shared->state = State::Connected;
    shared->connected = true;
    TcpEvent event;
    event.kind = TcpEvent::Kind::Connected;
    shared->Push(std::move(event));
  }

  // The read loop: this worker now serves as the connection's read thread.
  TcpFrameBuffer frames(shared->options.bufferCapacity);
  // A read size of 0 would make recv return 0, which the loop takes for a close by the peer.
  std::vector<std::uint8_t> buffer(shared->options.readSize == 0 ? 1024 : shared->options.readSize);
  for (;;) {
    ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      shared->CloseFromReader(TcpCloseReason::PeerClosed, "connection closed by the peer");
      break;
    }
    if (n < 0) {
      shared->CloseFromReader(TcpCloseReason::ReadError, std::strerror(errno));
      break;
    }
    frames.Append(buffer.data(), static_cast<std::size_t>(n));
    bool stop = false;
    {
      std::lock_guard lock(shared->mutex);
      // Close may have run while recv was returning data. Queuing these frames would put events
      // behind the ones it just dropped.
      if (shared->state != State::Connected) {
        stop = true;
      } else {
        while (auto frame = frames.Next()) {
          TcpEvent event;
          event.kind = TcpEvent::Kind::Frame;
          event.frame = std::move(*frame);
          shared->Push(std::move(event));
        }
      }
    }
    if (stop) break;
    // Tested after the complete frames were queued, so good frames ahead of a bad one still reach
    // Drain, followed by the Closed event.
    if (frames.Overflowed()) {
      shared->CloseFromReader(TcpCloseReason::Overflow, "frame larger than the receive buffer");
      break;
    }
    if (frames.Malformed()) {
      shared->CloseFromReader(TcpCloseReason::Malformed, "frame length below 5");
      break;
    }
  }
  // Taking fdMutex waits for a Send or IsConnected that is still using the descriptor; afterwards
  // they see -1.
  std::lock_guard fdLock(shared->fdMutex);
  close(shared->fd);
  shared->fd = -1;
}

std::vector<TcpEvent> TcpStream::Drain() {
  std::lock_guard lock(shared_->mutex);
  std::vector<TcpEvent> out(std::make_move_iterator(shared_->events.begin()),
                            std::make_move_iterator(shared_->events.end()));
  shared_->events.clear();
  return out;
}

bool TcpStream::Send(const void* data, std::size_t size) {
  std::lock_guard lock(shared_->fdMutex);
  if (!shared_->connected || shared_->fd < 0) return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = send(shared_->fd, p + done, size - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A send that hits the timeout without writing anything returns -1 and ends here. Part of the
    // data may already have gone out, so false does not mean that nothing was sent.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool TcpStream::IsConnected() const {
  if (!shared_->connected) return false;
  std::lock_guard lock(shared_->fdMutex);
  if (shared_->fd < 0) return false;
  pollfd p{};
  p.fd = shared_->fd;
  // No events are requested, because poll reports errors and hang-ups regardless. With the zero
  // timeout it returns at once.
  p.events = 0;
  if (poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

bool TcpStream::Close() {
  bool closedHere = false;
  {
    std::lock_guard lock(shared_->mutex);
    switch (shared_->state) {
      case State::Connecting:
        shared_->cancelled = true;
        shared_->state = State::Closed;
        break;
      case State::Connected:
        shared_->state = State::Closed;
        shared_->connected = false;
        closedHere = true;
        break;
      case State::Idle:
        shared_->state = State::Closed;
        break;
      case State::Closed:
        // Already closed by the reader: its Closed event stays for Drain.
        return false;
    }
    // Reached only when this call changed the state, so a ConnectFailed or Closed event from the
    // worker survives a later Close.
    shared_->events.clear();
  }
  if (closedHere) {
    // Wakes the reader, which then closes the descriptor.
    std::lock_guard lock(shared_->fdMutex);
    if (shared_->fd >= 0) shutdown(shared_->fd, SHUT_RDWR);
  }
  return closedHere;
}

}  // namespace platform
