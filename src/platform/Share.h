#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Sharing a text to the LINE or the Twitter app (no image, no separate
// link). The answer comes on the caller's thread, the main thread, before
// ShareText returns: success, not available (the app is missing) or error.
// A text over kMaxCharacters characters (code points) is not shared: error.
class Share {
 public:
  enum class App { line, twitter };
  enum class Result { success, notAvailable, error };
  using OnResult = std::function<void(Result)>;
  static constexpr std::size_t kMaxCharacters = 1000;

  virtual ~Share() = default;

  void ShareText(App app, std::string_view text, const OnResult& onResult);

  // The sharing the game uses: the desktop's until `Install`.
  static Share& Shared();
  static void Install(std::unique_ptr<Share> share);

 protected:
  // Called only with a text within the limit.
  virtual Result Send(App app, const std::string& text) = 0;
};

// The desktop has neither app: every share is not available, so LINE tells
// the player and Twitter falls back to its web intent.
class DesktopShare final : public Share {
 protected:
  Result Send(App, const std::string&) override { return Result::notAvailable; }
};

}  // namespace platform
