/*
 * Exercises the legal-text popups from download to answer: a text comes from a local server,
 * appears in the view for consenting or for mere reading, and a button press answers the caller
 * and may record a version in GameData. The fixture writes the texts, starts the server on them,
 * points the HTTP client at it and gives the popup manager the app's templates. Most cases then
 * call Open, wait in Settle for a text or the failure dialog, and read the canvas. Answers collect
 * in one vector, which looping tests clear for each case. Where only buttons and saved versions
 * matter, an empty address leaves the download out.
 */
#include "app/terms/Terms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/AppScreens.h"
#include "app/terms/PrivacyPolicy.h"
#include "app/terms/Riyoukiyaku.h"
#include "data/GameData.h"
#include "data/HttpPoller.h"
#include "e2e/RefServerProcess.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "ui/PopupFixture.h"
#include "ui/PopupRegistry.h"

namespace {

// Compared in full with the dialog's text, line breaks included.
const char* kFailure =
    "通信エラー。\n通信環境が不安定です。\n電波の良いところで再度試してください。";
// The two UTF-8 bytes of U+00A0. It is a std::string so that literals can be joined to it with +.
const std::string kNbsp = "\xC2\xA0";

// The legal-text popups against the reference server's text route, with a
// few texts of the test's own beside its built-in ones.
class TermsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
#ifndef REFSERVER_PATH
    // Skipping here keeps the test body from running, but TearDown still runs and has to cope with
    // a server that never started and an empty textDir_.
    GTEST_SKIP() << "refserver is not built";
#else
    // The process id and the test's name keep tests that run side by side out of each other's
    // files.
    textDir_ = std::filesystem::temp_directory_path() /
               ("terms-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(textDir_);
    std::string lines;
    // 120 numbered lines, far more than the view can show at once, which the scrolling test
    // depends on.
    for (int i = 1; i <= 120; ++i)
      lines += "第" + std::to_string(i) + "条 本サービスの 利用に ついて\n";
    Write("long.txt", lines);
    Write("markup.txt", "<b>第1条</b> <color=red>赤</color>");
    // One byte over the cap.
    Write("huge.txt", std::string(Terms::kMaxTextBytes + 1, 'a'));
    std::string error;
    // The server's own folder lies inside textDir_, so removing that one directory in TearDown
    // clears both. The texts are already on disk when the server starts.
    ASSERT_TRUE(
        server_.Start(REFSERVER_PATH, textDir_ / "server", &error, {"--text", textDir_.string()}))
        << error;
    // Comes after Start because the CA file is taken from the started server's config; without it
    // the client could not verify the server's certificate.
    platform::Http::Install(
        std::make_unique<platform::Http>(platform::HttpConfig{server_.config().caFile}));
    base_ = server_.config().legalTextBase;
    HttpPoller::Ensure();
    // Registration writes to the shared registry. This fixture's manager takes a copy of the
    // result and the shared one is put back, so later tests do not see these screens.
    PopupRegistry saved = PopupRegistry::Shared();
    RegisterAppScreens();
    manager->templates = PopupRegistry::Shared();
    PopupRegistry::Shared() = saved;
#endif
  }

  void TearDown() override {
    server_.Stop();
    // Replaces the client that was tied to this server's CA file with a default one.
    platform::Http::Install(std::make_unique<platform::Http>());
    // With an error_code the removal does not throw for file system errors, so the base fixture's
    // TearDown is still reached.
    std::error_code ec;
    std::filesystem::remove_all(textDir_, ec);
    PopupFixture::TearDown();
  }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the byte count exact, which the size cap case needs. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement.
    std::ofstream(textDir_ / name, std::ios::binary) << text;
  }

  // Opens a popup of `T` on `url`, recording the answer.
  template <class T>
  T& Open(const engine::Template<T>& tmpl, const std::string& url, bool consent) {
    T* popup = manager->AddChild(nullptr, tmpl);
    // The callback holds the fixture's this pointer; it only appends, so a popup that answered
    // twice would show up as two entries.
    popup->ShowTerms(url, consent, [this](bool yes) { answers.push_back(yes); });
    return *popup;
  }

  // Steps until the download is over (the indicator is gone and either a
  // text or the failure dialog is up).
  bool Settle(const std::string& root) {
    // The two views count only when active, while the dialog counts as soon as it exists. Returns
    // false if neither outcome comes within the 1200 limit, so callers assert on it.
    return ui.StepUntil(
        [&] {
          return ui.IsActive("Canvas/MenuPopup/" + root + "/termsViewConsent") ||
                 ui.IsActive("Canvas/MenuPopup/" + root + "/termsViewConfirmation") ||
                 ui.Find("Canvas/MenuPopup/DialogOK") != nullptr;
        },
        1200);
  }

  std::vector<bool> answers;
  e2e::RefServerProcess server_;
  std::filesystem::path textDir_;
  std::string base_;
};

TEST_F(TermsTest, TextWithSpacesIsShownWithNoBreakSpacesInTheModesView) {
  // With consent true the text goes to termsViewConsent, with the agree and disagree buttons; with
  // false it goes to termsViewConfirmation, with only a close button.
  Open(RiyoukiyakuTemplate(), base_ + "daifugo_kiyaku.txt", true);
  ASSERT_TRUE(Settle("Riyoukiyaku"));
  const std::string body = ui.TextOf("Canvas/MenuPopup/Riyoukiyaku/termsViewConsent/content/body");
  EXPECT_NE(body.find("VELT36" + kNbsp + "大富豪"), std::string::npos) << body;
  // Not one plain space may remain anywhere in the body, not just at the place checked above.
  EXPECT_EQ(body.find(' '), std::string::npos);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/termsViewConfirmation"));
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/btnConsent"));
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/btnDissent"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/btnClose"));
}

TEST_F(TermsTest, MarkupInALegalTextStaysLiteral) {
  Open(PrivacyPolicyTemplate(), base_ + "markup.txt", false);
  ASSERT_TRUE(Settle("PrivacyPolicy"));
  auto* body = ui.Find("Canvas/MenuPopup/PrivacyPolicy/termsViewConfirmation/content/body")
                   ->GetComponent<engine::Text>();
  ASSERT_NE(body, nullptr);
  // With rich text off the tags are drawn as characters. The text itself must keep them too, and
  // only the space between the two tagged parts becomes a no-break space.
  EXPECT_FALSE(body->supportRichText);
  EXPECT_EQ(body->text, "<b>第1条</b>" + kNbsp + "<color=red>赤</color>");
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/PrivacyPolicy/btnClose"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/PrivacyPolicy/btnConsent"));
}

// A long text can be scrolled: its column is as tall as its lines.
TEST_F(TermsTest, ALongTextScrollsInItsView) {
  Open(RiyoukiyakuTemplate(), base_ + "long.txt", true);
  ASSERT_TRUE(Settle("Riyoukiyaku"));
  ui.Step(2);
  engine::Node* view = ui.Find("Canvas/MenuPopup/Riyoukiyaku/termsViewConsent");
  engine::Node* column = ui.Find("Canvas/MenuPopup/Riyoukiyaku/termsViewConsent/content");
  ASSERT_NE(column, nullptr);
  // Sizes are compared rather than positions: a column more than twice the view's height leaves
  // plenty to scroll.
  EXPECT_GT(column->rect().sizeDelta.y, view->rect().sizeDelta.y * 2);
}

// Every way the download can fail ends in the same dialog, and its OK
// answers false, as a disagreement does.
TEST_F(TermsTest, FailedDownloadsShowTheDialogThenAnswerFalse) {
  // Each row fails at a different point: the server has no such text, the body is one byte longer
  // than Terms::kMaxTextBytes, the scheme is not a web one, or the connection finds no listener.
  const struct {
    const char* what;
    std::string url;
  } cases[] = {
      {"missing text", base_ + "nothing_here.txt"},
      {"over the size cap", base_ + "huge.txt"},
      {"not a web address", "file:///etc/passwd"},
      {"nobody listening", "https://127.0.0.1:1/daifugo_kiyaku.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the previous case's false would otherwise still be here.
    answers.clear();
    Open(RiyoukiyakuTemplate(), c.url, true);
    ASSERT_TRUE(Settle("Riyoukiyaku"));
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), kFailure);
    EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/termsViewConsent"));
    // The caller hears nothing while the dialog is up; the answer comes only with its OK.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
    // The popup has to be gone before the next case opens another at the same path, or Settle and
    // the lookups could meet the old one.
    ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/Riyoukiyaku") == nullptr; }));
    EXPECT_EQ(answers, std::vector<bool>{false});
  }
}

TEST_F(TermsTest, EmptyAddressOpensWithButtonsAndNoText) {
  Open(RiyoukiyakuTemplate(), "", true);
  // Gives a mistaken download or failure dialog 30 steps to appear before its absence is checked.
  ui.Step(30);
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/btnConsent"));
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/Riyoukiyaku/termsViewConsent"));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
}

TEST_F(TermsTest, AgreeingRecordsTheDemandedVersionDisagreeingNothing) {
  // A pending version of 0 means none is demanded. Starting from version 3, agreeing with 7
  // pending gives 7, agreeing with 0 pending stays at 3, and both clear the need flag; disagreeing
  // with 7 pending keeps 3 and leaves the flag set.
  struct Case {
    const char* what;
    int pending;
    bool agree;
    int expectVersion;
    bool expectNeed;
    bool expectAnswer;
  };
  const Case cases[] = {
      {"agree with a pending version", 7, true, 7, false, true},
      {"agree with none pending keeps the version", 0, true, 3, false, true},
      {"disagree", 7, false, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answers.clear();
    // Fetched anew for each case, because the reset at the end of the loop ends the use of the
    // former instance.
    GameData& data = GameData::Instance();
    data.contractVerId = 3;
    data.newContractVerId = c.pending;
    data.needDispKiyaku = true;
    data.privacyPolicyVerId = 4;
    data.newPrivacyPolicyVerId = 9;
    data.needDispPrivacyPolicy = true;
    // Puts the starting values on disk, so the disagreeing case, which records nothing, still
    // reads back version 3 after the restart.
    data.Save();
    Open(RiyoukiyakuTemplate(), "", true);
    ASSERT_TRUE(ui.Tap(c.agree ? "Canvas/MenuPopup/Riyoukiyaku/btnConsent"
                               : "Canvas/MenuPopup/Riyoukiyaku/btnDissent"));
    EXPECT_EQ(TakeSound(), c.agree ? "button" : "cancel");
    ui.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{c.expectAnswer});
    EXPECT_EQ(ui.Find("Canvas/MenuPopup/Riyoukiyaku"), nullptr);
    EXPECT_EQ(data.contractVerId, c.expectVersion);
    EXPECT_EQ(data.needDispKiyaku, c.expectNeed);
    // The other text's consent is untouched.
    EXPECT_EQ(data.privacyPolicyVerId, 4);
    EXPECT_TRUE(data.needDispPrivacyPolicy);
    // Saved: a restart reads the version back.
    GameData::ResetInstance();
    // Reads through Instance() again, since the reference above belongs to the instance before the
    // reset.
    EXPECT_EQ(GameData::Instance().contractVerId, c.expectVersion);
  }
}

TEST_F(TermsTest, PrivacyPolicyRecordsItsOwnVersion) {
  GameData& data = GameData::Instance();
  // Versions 1 and 5 differ, so a 5 afterwards can only come from the pending value.
  data.privacyPolicyVerId = 1;
  data.newPrivacyPolicyVerId = 5;
  data.needDispPrivacyPolicy = true;
  Open(PrivacyPolicyTemplate(), "", true);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/PrivacyPolicy/btnConsent"));
  ui.Step(2);
  EXPECT_EQ(data.privacyPolicyVerId, 5);
  EXPECT_FALSE(data.needDispPrivacyPolicy);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(TermsTest, ViewModeCloseAnswersTrueWithoutCallbackOrVersion) {
  GameData& data = GameData::Instance();
  data.contractVerId = 2;
  data.newContractVerId = 8;
  // Opens the popup directly because Open would supply a callback, and the null one is the point
  // here.
  Riyoukiyaku* popup = manager->AddChild(nullptr, RiyoukiyakuTemplate());
  popup->ShowTerms("", false, nullptr);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Riyoukiyaku/btnClose"));
  ui.Step(2);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/Riyoukiyaku"), nullptr);
  // Version 8 is pending, yet closing a text that was only being read is no consent, so 2 stays.
  EXPECT_EQ(data.contractVerId, 2);
}

// The popup manager's openers reach the registered popups.
TEST_F(TermsTest, OpenersOpenTheRegisteredPopups) {
  // The null callbacks are never reached, as neither popup is answered. The flag picks the
  // buttons: consent for true, close for false.
  MenuPopup::ShowPrivacyPolicy(true, nullptr);
  EXPECT_NE(ui.Find("Canvas/MenuPopup/PrivacyPolicy/btnConsent"), nullptr);
  MenuPopup::ShowRiyoukiyaku(false, nullptr);
  EXPECT_NE(ui.Find("Canvas/MenuPopup/Riyoukiyaku/btnClose"), nullptr);
}

TEST(TermsText, SpacesBecomeNoBreakSpacesOnly) {
  // Two spaces in a row become two no-break spaces, with no collapsing. The ideographic space
  // U+3000 and the tab pass through unchanged.
  EXPECT_EQ(Terms::ToNoBreakSpaces("a b  c\u3000d\te"),
            "a" + kNbsp + "b" + kNbsp + kNbsp + "c\u3000d\te");
  EXPECT_EQ(Terms::ToNoBreakSpaces(""), "");
}

}  // namespace
