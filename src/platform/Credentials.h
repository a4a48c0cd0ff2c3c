#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Protected storage for the few credentials the game keeps (device key,
// match-server token and key). A failed access counts as absent: `Get`
// answers none and the setters answer false, without ever showing the value.
class Credentials {
 public:
  virtual ~Credentials() = default;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual bool Delete(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // The store the game uses: an in-memory one until `Install` is called.
  static Credentials& Shared();
  static void Install(std::unique_ptr<Credentials> credentials);
};

// The desktop store: one file readable only by the user (mode 0600) in a
// folder only the user can enter (0700), replaced atomically on every change.
// A folder that is a symbolic link, belongs to someone else or cannot be made
// private, and a file that is a link or not ours, count as a failed access.
class FileCredentials final : public Credentials {
 public:
  explicit FileCredentials(std::filesystem::path folder);

  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;

  std::filesystem::path File() const { return folder_ / "credentials"; }

  // Removes the temporary files a write cut short by a kill left in the
  // folder (".credentials-<hex>.tmp"). Only while no other process writes
  // to this store. The number removed.
  int RemoveLeftovers();

 private:
  using Entries = std::map<std::string, std::string, std::less<>>;
  bool PrepareFolder() const;
  std::optional<Entries> Read() const;  // none: failed access; empty map: no file
  bool Write(const Entries& entries) const;

  std::filesystem::path folder_;
  std::mutex mutex_;
};

// Credentials kept in memory only (tests). `SetFailing(true)` makes every
// access fail, as a broken store would.
class MemoryCredentials final : public Credentials {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  void SetFailing(bool failing);

 private:
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> entries_;
  bool failing_ = false;
};

}  // namespace platform
