#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Opens outside addresses in the desktop's browser or mail program. Only
// well-formed http and https addresses (UrlCheck) and mailto: links to a
// checked address, optionally with percent-encoded "subject" and "body", are
// opened; everything else is refused, reported through `OnRefused`, and
// `Open` answers false.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  bool Open(std::string_view url);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, both
  // percent-encoded; false when the address does not pass the check.
  bool OpenMailer(std::string_view address, std::string_view subject, std::string_view body);

  static bool IsAllowed(std::string_view url);
  static std::optional<std::string> MailtoLink(std::string_view address, std::string_view subject,
                                               std::string_view body);

  // The opener the game uses: a recording one until `Install`.
  static UrlOpener& Shared();
  static void Install(std::unique_ptr<UrlOpener> opener);

 protected:
  // Called only with an allowed address.
  virtual bool Launch(const std::string& url) = 0;
  virtual void OnRefused(std::string_view url) = 0;
};

// Hands the address to `xdg-open` (or another program) as its one argument,
// through posix_spawnp: no shell ever sees it.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open");

 protected:
  bool Launch(const std::string& url) override;
  void OnRefused(std::string_view url) override;

 private:
  std::string program_;
};

}  // namespace platform
