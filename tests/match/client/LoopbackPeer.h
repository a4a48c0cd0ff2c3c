#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The server end of a match link for tests: listens on 127.0.0.1 with an
// ephemeral port, accepts one client, reads whole frames and writes raw bytes.
// Written without the client's buffer code, so each side checks the other.
class LoopbackPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  LoopbackPeer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listenFd_, 4);
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~LoopbackPeer() {
    CloseClient();
    close(listenFd_);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return port_; }
  bool HasClient() const { return fd_ >= 0; }

  // Accepts the next client within `ms`.
  bool Accept(int ms = 5000) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return false;
    fd_ = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    return fd_ >= 0;
  }
  // Whether a client is waiting to be accepted right now.
  bool Pending(int ms = 0) {
    pollfd p{listenFd_, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
  }

  void Write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // The next whole frame (its body, without the length) within `ms`.
  std::optional<Bytes> ReadFrame(int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (held_.size() >= 4) {
        std::uint32_t len = (std::uint32_t{held_[0]} << 24) | (std::uint32_t{held_[1]} << 16) |
                            (std::uint32_t{held_[2]} << 8) | held_[3];
        if (len >= 4 && held_.size() >= len) {
          Bytes body(held_.begin() + 4, held_.begin() + len);
          held_.erase(held_.begin(), held_.begin() + len);
          return body;
        }
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      end - std::chrono::steady_clock::now())
                      .count();
      if (fd_ < 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left > 0 ? left : 0)) != 1) return std::nullopt;
      std::uint8_t chunk[4096];
      ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      held_.insert(held_.end(), chunk, chunk + n);
    }
  }

  // True when the client closed its side within `ms`.
  bool SeesClose(int ms = 5000) {
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, ms) == 1) {
      std::uint8_t c[256];
      ssize_t n = recv(fd_, c, sizeof c, 0);
      if (n <= 0) return true;
    }
    return false;
  }

  void CloseClient() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    held_.clear();
  }

  // A frame by hand: length counting itself, then the body.
  static Bytes Frame(const Bytes& body) {
    Bytes out;
    auto len = static_cast<std::uint32_t>(body.size() + 4);
    for (int s : {24, 16, 8, 0})
      out.push_back(static_cast<std::uint8_t>(len >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  // A plain body: String8 name, then the given field bytes.
  static Bytes Body(const std::string& name, const Bytes& fields = {}) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
  }
  static void PutInt(Bytes& b, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int s : {24, 16, 8, 0})
      b.push_back(static_cast<std::uint8_t>(u >> s));
  }
  static void PutShort(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
  }
  static void PutString8(Bytes& b, const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }

 private:
  int listenFd_ = -1;
  int fd_ = -1;
  int port_ = 0;
  Bytes held_;
};
