#include "platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TempDir.h"
#include "platform/RecordingUrlOpener.h"
#include "platform/UrlCheck.h"

namespace {

namespace fs = std::filesystem;
using platform::DesktopUrlOpener;
using platform::RecordingUrlOpener;
using platform::UrlOpener;
using platform_test::TempDir;

TEST(UrlOpener, OpensPlainWebAndMailAddresses) {
  const char* allowed[] = {
      "https://127.0.0.1:8443/sns",
      "http://example.test/",
      "HTTPS://Example.Test/path/to?x=1&y=%E3%81%82#top",
      "https://[::1]:8443/text/kiyaku.txt",
      "https://example.test/a;b,c(d)*e+f!$'@:",
      "mailto:support@velt36.invalid",
      "mailto:support@velt36.invalid?subject=%E3%81%8A&body=a%0Ab",
  };
  RecordingUrlOpener opener;
  for (const char* url : allowed)
    EXPECT_TRUE(opener.Open(url)) << url;
  EXPECT_EQ(opener.opened().size(), std::size(allowed));
  EXPECT_TRUE(opener.refused().empty());
}

TEST(UrlOpener, RefusesEverythingElse) {
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript://example.test/%0Aalert(1)",
      "market://details?id=x",
      "data:text/html,hi",
      "https://example.test/with space",
      "https://example.test/tab\there",
      "https://example.test/\x01",
      "https://example.test/\x7f",
      "https://example.test/line\nbreak",
      "https://example.test/\xe3\x81\x82",
      "https://user:pass@example.test/",
      "https://example.test/%zz",
      "https://example.test/%4",
      "https:///nohost",
      "https://exa_mple.test/",
      "https://example.test:0/",
      "https://example.test:99999/",
      "https://example.test/a#b#c",
      "-https://example.test/",
      "",
      "mailto:support@velt36.invalid?cc=evil@x.test",
      "mailto:a?b@velt36.invalid",
      "mailto:a&b@velt36.invalid",
      "mailto:support@velt36.invalid&body=x",
      "mailto:support@velt36.invalid?subject=a b",
      "mailto:support@velt36.invalid?subject=a&subject=b",
      "mailto:a@b@velt36.invalid",
      "mailto:",
  };
  RecordingUrlOpener opener;
  for (const char* url : refused)
    EXPECT_FALSE(opener.Open(url)) << url;
  EXPECT_TRUE(opener.opened().empty());
  EXPECT_EQ(opener.refused().size(), std::size(refused));
}

TEST(UrlOpener, MailerEncodesSubjectAndBodyAndChecksTheAddress) {
  RecordingUrlOpener opener;
  ASSERT_TRUE(
      opener.OpenMailer("support@velt36.invalid", "お問い合わせ", "UserId : 12&x=y\nOS : Linux"));
  ASSERT_EQ(opener.opened().size(), 1u);
  EXPECT_EQ(
      opener.opened()[0],
      "mailto:support@velt36.invalid?subject=%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%"
      "81%9B&body=UserId%20%3A%2012%26x%3Dy%0AOS%20%3A%20Linux");
  const char* badAddresses[] = {"support@velt36.invalid?cc=x", "a&b@velt36.invalid", "no-at-sign",
                                "sp ace@velt36.invalid", "a@localhost"};
  for (const char* address : badAddresses) {
    EXPECT_FALSE(opener.OpenMailer(address, "s", "b")) << address;
  }
  EXPECT_EQ(opener.opened().size(), 1u);
}

TEST(DesktopUrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
  TempDir tmp;
  fs::path program = tmp / "fake-open";
  fs::path out = tmp / "args";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
           << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  chmod(program.c_str(), 0700);
  DesktopUrlOpener opener(program.string());
  // Characters a shell would act on but an address may carry.
  std::string url = "https://example.test/a;touch&b='c'$(id)";
  ASSERT_TRUE(opener.Open(url));
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::string count;
  std::string arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
}

TEST(UrlCheck, HostPortForms) {
  using platform::UrlCheck;
  EXPECT_TRUE(UrlCheck::IsValidHostPort("127.0.0.1:8443"));
  EXPECT_TRUE(UrlCheck::IsValidHostPort("api.example.test"));
  EXPECT_TRUE(UrlCheck::IsValidHostPort("[::1]:8443"));
  EXPECT_FALSE(UrlCheck::IsValidHostPort("https://api.example.test"));
  EXPECT_FALSE(UrlCheck::IsValidHostPort("api.example.test/zoz"));
  EXPECT_FALSE(UrlCheck::IsValidHostPort("api.example.test:"));
  EXPECT_FALSE(UrlCheck::IsValidHostPort(""));
}

}  // namespace
