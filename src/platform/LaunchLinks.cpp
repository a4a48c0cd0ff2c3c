/*
 * Carries a link from a second start of the program to the game already running. Listen takes a
 * UNIX socket, Poll accepts connections on it and gathers their bytes until the sender closes, and
 * Forward is the sending end. Links that arrive this way and those given to Deliver meet in one
 * queue, which Poll empties into the callback. The launch URL is held apart and never enters that
 * queue.
 */
#include "platform/LaunchLinks.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/scene/ServiceSlot.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool FillAddress(const fs::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string s = path.string();
  // The closing NUL must fit too: with Linux's 108-byte sun_path, a path of 107 characters passes
  // and one of 108 is refused rather than cut.
  if (s.empty() || s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel, not the peer, supplies these credentials; a failed query counts as another user.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

}  // namespace

LaunchLinks::~LaunchLinks() {
  Close();
}

void LaunchLinks::SetLaunchUrl(std::string url) {
  if (url.size() > kMaxLink) url.clear();
  launchUrl_ = std::move(url);
}

void LaunchLinks::Close() {
  for (Peer& p : peers_)
    close(p.fd);
  peers_.clear();
  // The file is removed only if this object was listening, so closing an idle one leaves a running
  // game's socket in place.
  if (listenFd_ >= 0) {
    close(listenFd_);
    listenFd_ = -1;
    std::error_code ec;
    fs::remove(socketPath_, ec);
  }
}

fs::path LaunchLinks::SocketFor(const fs::path& dataDir) {
  return dataDir / "links" / "open-url.sock";
}

bool LaunchLinks::Listen(const fs::path& socketPath) {
  Close();
  sockaddr_un addr;
  if (!FillAddress(socketPath, addr)) return false;
  std::error_code ec;
  fs::create_directories(socketPath.parent_path(), ec);
  if (chmod(socketPath.parent_path().c_str(), 0700) != 0) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) {
      close(fd);
      return false;
    }
    // A socket file left by a game that ended: nobody answers on it.
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind reports EADDRINUSE even for a dead socket file, so a trial connection decides: if it
    // succeeds, another game owns the path and its file must stay.
    bool alive = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0) close(probe);
    if (alive) {
      close(fd);
      return false;
    }
    fs::remove(socketPath, ec);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      close(fd);
      return false;
    }
  }
  chmod(socketPath.c_str(), 0600);
  if (listen(fd, 4) != 0) {
    close(fd);
    fs::remove(socketPath, ec);
    return false;
  }
  listenFd_ = fd;
  socketPath_ = socketPath;
  return true;
}

void LaunchLinks::Deliver(std::string url) {
  if (url.empty() || url.size() > kMaxLink) return;
  received_.push_back(std::move(url));
}

void LaunchLinks::Poll(const std::function<void(const std::string&)>& onLink) {
  if (listenFd_ >= 0) {
    for (int i = 0; i < 4; ++i) {
      int c = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c < 0) break;
      if (!SameUser(c)) {
        close(c);
        continue;
      }
      peers_.push_back({c, {}});
    }
    for (auto it = peers_.begin(); it != peers_.end();) {
      char buffer[1024];
      bool done = false;
      for (;;) {
        ssize_t n = read(it->fd, buffer, sizeof buffer);
        if (n > 0) {
          it->data.append(buffer, static_cast<std::size_t>(n));
          // The extra byte leaves room for a final newline: 2048 characters plus the newline pass,
          // 2050 bytes do not. A link of 2049 bytes without a newline passes here but is refused
          // by Deliver.
          if (it->data.size() > kMaxLink + 1) {
            it->data.clear();  // too long: dropped
            done = true;
            break;
          }
          continue;
        }
        if (n == 0) {
          if (!it->data.empty() && it->data.back() == '\n') it->data.pop_back();
          Deliver(std::move(it->data));
          // With nothing more to read yet, the peer and its partial data stay for the next Poll;
          // any other error drops both.
          done = true;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
          done = true;
        }
        break;
      }
      if (done) {
        close(it->fd);
        it = peers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The queue is emptied before the callbacks run, so a callback may call Deliver without
  // disturbing the loop; its link waits for the next Poll.
  std::vector<std::string> links = std::move(received_);
  received_.clear();
  for (const std::string& url : links)
    onLink(url);
}

bool LaunchLinks::Forward(const fs::path& socketPath, std::string_view url) {
  if (url.empty() || url.size() > kMaxLink) return false;
  sockaddr_un addr;
  if (!FillAddress(socketPath, addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && SameUser(fd);
  std::string_view rest = url;
  while (ok && !rest.empty()) {
    // send may take only part of the link, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error instead of a SIGPIPE that would end the process.
    ssize_t n = send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      ok = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // Closing is what tells the receiving Poll that the link is complete.
  close(fd);
  return ok;
}

LaunchLinks& LaunchLinks::Shared() {
  return engine::ServiceSlot<LaunchLinks>::Get([] { return std::make_unique<LaunchLinks>(); });
}

void LaunchLinks::Install(std::unique_ptr<LaunchLinks> links) {
  engine::ServiceSlot<LaunchLinks>::Install(std::move(links));
}

}  // namespace platform
