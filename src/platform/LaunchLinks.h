#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The app's native side for links: the URL the game was opened with
// (`--open-url URL`), kept until cleared, and links handed to the running
// game later by a second start (`daifugo --open-url URL`), which passes its
// link over a UNIX socket only the user can reach (the peer's uid is
// checked on both ends) and exits. Links longer than kMaxLink are dropped.
class LaunchLinks {
 public:
  static constexpr std::size_t kMaxLink = 2048;

  virtual ~LaunchLinks();

  // The launch URL ("" when none or cleared).
  std::string getUrl() const { return launchUrl_; }
  void clearUrl() { launchUrl_.clear(); }
  void SetLaunchUrl(std::string url);

  // Receives later links on `socketPath` (its folder made 0700). False when
  // another running game holds it or it cannot be made.
  bool Listen(const std::filesystem::path& socketPath);
  // Whether this game holds the socket (and so is the one game running on
  // its data folder).
  bool listening() const { return listenFd_ >= 0; }
  // Hands every link received since the last call to `onLink` (main thread).
  void Poll(const std::function<void(const std::string&)>& onLink);
  // Links passed in by hand (tests, the desktop's own forwarding).
  void Deliver(std::string url);

  // The second start: passes `url` to the game listening on `socketPath`;
  // true when it took it.
  static bool Forward(const std::filesystem::path& socketPath, std::string_view url);
  // Where a data folder's game listens.
  static std::filesystem::path SocketFor(const std::filesystem::path& dataDir);

  static LaunchLinks& Shared();
  static void Install(std::unique_ptr<LaunchLinks> links);

 private:
  struct Peer {
    int fd = -1;
    std::string data;
  };
  void Close();

  std::string launchUrl_;
  std::vector<std::string> received_;
  int listenFd_ = -1;
  std::filesystem::path socketPath_;
  std::vector<Peer> peers_;
};

}  // namespace platform
