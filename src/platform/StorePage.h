#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The app's page in the phone's store, opened as "market://details?id=ID".
// The desktop has no store, so this stand-in only records the pages asked
// for. Only an id of 1 to 150 of [A-Za-z0-9._] is taken (a trailing "/"
// is allowed); anything else is refused.
class StorePage {
 public:
  virtual ~StorePage() = default;

  // True when `url` is a store link with a valid id and it was taken.
  bool Open(std::string_view url);
  static bool IsStoreLink(std::string_view url);
  static std::optional<std::string> AppIdOf(std::string_view url);

  const std::vector<std::string>& opened() const { return opened_; }
  int refused() const { return refused_; }

  static StorePage& Shared();
  static void Install(std::unique_ptr<StorePage> page);

 private:
  std::vector<std::string> opened_;  // the app ids
  int refused_ = 0;
};

// Where the game's outside addresses go (the hook behind Utility::OpenWeb):
// store links to the store page, every other address to the UrlOpener.
bool OpenOutsideAddress(std::string_view url);

}  // namespace platform
