// The desktop LINE sign-in as a person meets it: the overlay's window asks
// for an account name, and the reference server's sign-in page answers with
// a token that is the same for every sign-in as that name.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/HttpPoller.h"
#include "engine/canvas/InputField.h"
#include "platform/Http.h"
#include "platform/LineLogin.h"
#include "services/desktop/DesktopOverlays.h"
#include "support/ScreenTest.h"

namespace {

// Runs the real desktop sign-in against the test server: the login object opens the overlay
// window, and the HTTP service carries the request to the sign-in page.
class SignInStandInTest : public support::ScreenTest {
 protected:
  // Set in the constructor because the base SetUp reads it.
  SignInStandInTest() { logIn = false; }
  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The HTTP service is given the test server's CA file so that it accepts that server's
    // certificate.
    platform::Http::Install(
        std::make_unique<platform::Http>(platform::HttpConfig{api.server().config().caFile}));
    HttpPoller::Ensure();
    auto login = std::make_unique<platform::DesktopLineLogin>();
    line = login.get();
    platform::LineLogin::Install(std::move(login));
    DesktopOverlays::Ensure();
  }
  // Puts the scripted login and a plain HTTP service back, so that later tests do not reach for
  // this window or server.
  void TearDown() override {
    platform::LineLogin::Install(std::make_unique<platform::ScriptedLineLogin>());
    platform::Http::Install(std::make_unique<platform::Http>());
    support::ScreenTest::TearDown();
  }

  // Signs in as `name` through the window (empty: cancels it).
  platform::LineLogin::LoginResult SignIn(const std::string& name) {
    // Filled by the callback on a later frame; until then it is empty, which is how the wait below
    // knows that no answer has come.
    std::optional<platform::LineLogin::LoginResult> got;
    line->Login({"profile", "openid"}, [&](const platform::LineLogin::LoginResult& r) { got = r; });
    EXPECT_TRUE(ui.StepUntil([&] { return ui.IsActive("DesktopOverlays/SignInDialog"); }));
    EXPECT_EQ(ui.TextOf("DesktopOverlays/SignInDialog/panel/title"), "LINEログイン（開発用）");
    if (name.empty()) {
      EXPECT_TRUE(ui.Tap("DesktopOverlays/SignInDialog/panel/btnCancel"));
    } else {
      ui.Find("DesktopOverlays/SignInDialog/panel/account")
          ->GetComponent<engine::InputField>()
          ->SetText(name);
      EXPECT_TRUE(ui.Tap("DesktopOverlays/SignInDialog/panel/btnLogin"));
    }
    // Each round also gives the HTTP service up to 2 ms, since the answer depends on network work
    // as well as on frames.
    EXPECT_TRUE(ui.StepUntil([&] {
      platform::Http::Shared().Wait(std::chrono::milliseconds(2));
      return got.has_value();
    }));
    // One more frame lets the window close after the answer.
    ui.Step();
    EXPECT_FALSE(ui.IsActive("DesktopOverlays/SignInDialog"));
    // With no answer the expectation above has already failed, and a default result lets the test
    // go on without reading an empty optional.
    return got.value_or(platform::LineLogin::LoginResult{});
  }

  platform::DesktopLineLogin* line = nullptr;
};

TEST_F(SignInStandInTest, OneNameGivesOneTokenAndACancelGivesNone) {
  using Kind = platform::LineLogin::LoginResult::Kind;
  auto alice = SignIn("alice");
  ASSERT_EQ(alice.kind, Kind::Success) << alice.message;
  // rfind from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(alice.accessToken.rfind("line-", 0), 0u);
  // A second sign-in under the same name must bring the same token, so that a person returns to
  // the same account.
  EXPECT_EQ(SignIn("alice").accessToken, alice.accessToken);
  auto bob = SignIn("bob");
  EXPECT_NE(bob.accessToken, alice.accessToken);
  EXPECT_EQ(SignIn("").kind, Kind::Cancel);
  auto bad = SignIn("a b");
  EXPECT_EQ(bad.kind, Kind::Error) << "names outside [0-9A-Za-z._-] are not sent";
  EXPECT_TRUE(bad.accessToken.empty());
}

TEST_F(SignInStandInTest, ALogoutAlwaysSucceeds) {
  std::optional<platform::LineLogin::LogoutResult> got;
  line->Logout([&](const platform::LineLogin::LogoutResult& r) { got = r; });
  // A caller may therefore finish its own work before the callback runs.
  EXPECT_FALSE(got) << "answered on a later frame, not inside the call";
  ui.Step(2);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok);
}

}  // namespace
