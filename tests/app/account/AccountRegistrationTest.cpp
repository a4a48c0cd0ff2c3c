// Mail registration and the LINE link from the registration entrance,
// against the reference server.
#include <gtest/gtest.h>

#include <string>

#include "app/account/AccountFixture.h"
#include "app/account/AccountRegistrationEntrance.h"
#include "engine/canvas/Dropdown.h"
#include "ui/Indicator.h"

namespace {

// Drives the registration popups as a player would, by taps and typed text, and compares the
// popups' state with the requests the server logged. The mail path runs from the entrance through
// an attention dialog and a form to a confirmation and a completion popup, while the LINE and
// Apple links start from the entrance as well. Replies arrive over later steps, so a test waits
// with StepUntil for the popup that a reply opens before it counts requests. The entrance stays
// underneath and follows the player data, which is how a finished registration becomes visible.
constexpr const char* kEntrance = "Canvas/MenuPopup/AccountRegistrationEntrance";
constexpr const char* kForm = "Canvas/MenuPopup/AccountRegistration";
constexpr const char* kConfirm = "Canvas/MenuPopup/AccountRegistrationConfirm";
constexpr const char* kComp = "Canvas/MenuPopup/AccountRegistrationComp";
// The ids start at 1 while dropdown positions start at 0, so sending a position in place of an id
// shows up as a wrong questionId.
constexpr const char* kQuestions =
    R"([{"questionId":1,"description":"はじめて行ったライブの会場は？"},)"
    R"({"questionId":2,"description":"好きなトランプの数字は？"}])";

class AccountRegistrationTest : public AccountScreen {
 protected:
  std::string P(const char* root, const std::string& rest) {
    return std::string(root) + "/" + rest;
  }

  // Entrance → mail button → attention OK → the form.
  void OpenForm() {
    MenuPopup::ShowAccountRegistrationEntrance();
    ui.Step();
    // A fatal assertion in a helper leaves only the helper, and gtest allows it only in functions
    // returning void. The calling test then runs on with the form not open.
    ASSERT_TRUE(ui.IsActive(P(kEntrance, "mailParent/goActive")));
    ASSERT_TRUE(ui.Tap(P(kEntrance, "mailParent/goActive/btnMail")));
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/AccountRegistrationAttention/btnOK"));
    ui.Step(2);
    ASSERT_TRUE(ui.IsActive(kForm));
  }
};

TEST_F(AccountRegistrationTest, TheFormsOkFollowsTheLengthsOfMailAndAnswer) {
  FillQuestions(kQuestions);
  OpenForm();
  // The cases sit on both sides of each limit: a mail of 4 or 201 units is refused while 5 and 200
  // pass, and an answer of 0 or 16 is refused while 1 and 15 pass. A refused case breaks one limit
  // at a time, so a failure points at a single check.
  struct Case {
    int mail;
    int answer;
    bool usable;
  };
  // Lengths in UTF-16 units: "あ" is one unit, like "a".
  for (const Case& c : {Case{4, 1, false}, Case{5, 1, true}, Case{200, 15, true},
                        Case{201, 15, false}, Case{5, 0, false}, Case{5, 16, false}}) {
    // The base address has 5 characters, so a length of 200 adds 195. For length 4 the max gives
    // 0, since a negative count cast to size_t would become huge, and the resize then cuts the
    // text to "a@b.".
    std::string mail =
        "a@b.c" + std::string(static_cast<std::size_t>(std::max(0, c.mail - 5)), 'x');
    mail.resize(static_cast<std::size_t>(c.mail));
    std::string answer;
    // In UTF-8 this character takes three bytes, so the 15-unit answer is 45 bytes long. A limit
    // that counted bytes would refuse a case that has to pass.
    for (int i = 0; i < c.answer; ++i)
      answer += "あ";
    Type(P(kForm, "inputEmail"), mail);
    Type(P(kForm, "inputAnswer"), answer);
    ui.Step();
    EXPECT_EQ(ui.IsInteractable(P(kForm, "buttonOK")), c.usable) << c.mail << "/" << c.answer;
  }
}

TEST_F(AccountRegistrationTest, RegisteringByMailShowsTheIssuedPasswordInTheEntrance) {
  FillQuestions(kQuestions);
  OpenForm();
  Type(P(kForm, "inputEmail"), "alice@example.com");
  Type(P(kForm, "inputAnswer"), "武道館");
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kForm, "buttonOK")));
  ui.Step();
  // The dropdown was not touched, so the first question stands: it is shown by its description
  // here and sent below as questionId 1.
  EXPECT_EQ(ui.TextOf(P(kConfirm, "textQuestion")), "はじめて行ったライブの会場は？");
  EXPECT_EQ(ui.TextOf(P(kConfirm, "textEMail")), "alice@example.com");
  // A double tap sends one request.
  ASSERT_TRUE(ui.Tap(P(kConfirm, "btnOK")));
  // No step runs between the two taps, so the second one arrives before the popup has had a frame
  // to react to the first.
  ASSERT_TRUE(ui.Tap(P(kConfirm, "btnOK")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "registrationMail")); }));
  EXPECT_EQ(api.Count("registerAccount"), 1);
  // The server's request log masks the secret answer, whatever its length or escapes.
  EXPECT_EQ(api.Keys("registerAccount"),
            R"("mailAddress":"alice@example.com","questionId":1,"answer":"***")");
  EXPECT_EQ(ui.Find(kForm), nullptr) << "the form closed with the confirmation";
  ASSERT_TRUE(ui.Tap(P(kComp, "btnOK")));
  ui.Step(2);
  // The entrance followed the new player data: registered, no longer offered.
  ASSERT_FALSE(Player().password.empty());
  EXPECT_TRUE(ui.IsActive(P(kEntrance, "mailParent/registration/goParent")));
  EXPECT_FALSE(ui.IsActive(P(kEntrance, "mailParent/goActive")));
  EXPECT_EQ(ui.TextOf(P(kEntrance, "mailParent/registration/goParent/txtMail")),
            "alice@example.com");
  // The password is issued by the server, so the test can't know it beforehand and compares with
  // the player data. The check above that it isn't empty keeps two empty strings from passing as a
  // match.
  EXPECT_EQ(ui.TextOf(P(kEntrance, "mailParent/registration/goParent/txtPass")), Player().password);
}

TEST_F(AccountRegistrationTest, TheChosenQuestionIsTheOneConfirmedAndSent) {
  FillQuestions(kQuestions);
  OpenForm();
  // Position 1 is the second entry, so the request has to carry questionId 2 and the confirmation
  // has to show that entry's text.
  ui.Find(P(kForm, "dropdownQuestion"))->GetComponent<engine::Dropdown>()->SetValue(1);
  Type(P(kForm, "inputEmail"), "erin@example.com");
  Type(P(kForm, "inputAnswer"), "7");
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kForm, "buttonOK")));
  ui.Step();
  EXPECT_EQ(ui.TextOf(P(kConfirm, "textQuestion")), "好きなトランプの数字は？");
  ASSERT_TRUE(ui.Tap(P(kConfirm, "btnOK")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "registrationMail")); }));
  EXPECT_EQ(api.Keys("registerAccount"),
            R"("mailAddress":"erin@example.com","questionId":2,"answer":"***")");
}

TEST_F(AccountRegistrationTest, WithoutQuestionsTheFormSendsQuestionZeroAndAFailureKeepsIt) {
  // With an empty list there is no question to choose, yet the form can still be sent: the
  // confirmation shows "<N/A>", the request carries id 0, and it ends in the network error dialog.
  FillQuestions("[]");
  OpenForm();
  Type(P(kForm, "inputEmail"), "bob@example.com");
  Type(P(kForm, "inputAnswer"), "x");
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kForm, "buttonOK")));
  ui.Step();
  EXPECT_EQ(ui.TextOf(P(kConfirm, "textQuestion")), "<N/A>");
  ASSERT_TRUE(ui.Tap(P(kConfirm, "btnOK")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(api.Keys("registerAccount"),
            R"("mailAddress":"bob@example.com","questionId":0,"answer":"***")");
  // Both popups outlive a failed request, in contrast to the successful one, where the form is
  // gone once the completion shows.
  EXPECT_NE(ui.Find(kConfirm), nullptr) << "the confirmation stays";
  EXPECT_NE(ui.Find(kForm), nullptr) << "the form stays";
}

TEST_F(AccountRegistrationTest, LinkingLineSendsTheTokenAndAFailedLogoutKeepsTheLink) {
  MenuPopup::ShowAccountRegistrationEntrance();
  ui.Step();
  ASSERT_TRUE(Player().canRegisterLineAccount);
  EXPECT_FALSE(ui.IsActive(P(kEntrance, "lineParent/lineWait")));
  // A cancelled login.
  line->AnswerLogin({platform::LineLogin::LoginResult::Kind::Cancel, "", ""});
  ASSERT_TRUE(ui.Tap(P(kEntrance, "lineParent/btnLine")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "LINEログインがキャンセルされました。");
  // A cancelled login yields no token, so the flow ends at the message and the server hears
  // nothing.
  EXPECT_EQ(api.Count("registerLineAccount"), 0);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ui.Step(2);
  // A login with a token.
  line->AnswerLogin({platform::LineLogin::LoginResult::Kind::Success, "line-token-1", ""});
  ASSERT_TRUE(ui.Tap(P(kEntrance, "lineParent/btnLine")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "registrationLine")); }));
  // Vector equality covers order and count too, so an added or reordered scope fails here.
  EXPECT_EQ(line->lastScopes(), (std::vector<std::string>{"profile", "openid"}));
  EXPECT_EQ(api.Keys("registerLineAccount"), R"("accessToken":"***")")
      << "masked in the server's log";
  ASSERT_TRUE(ui.Tap(P(kComp, "btnOK")));
  // The server reports the link; the entrance follows.
  Player().canRegisterLineAccount = false;
  // The test sets the flag itself in place of a server update. The open entrance picks it up
  // within these steps, without being shown again.
  ui.Step(2);
  EXPECT_TRUE(ui.IsActive(P(kEntrance, "lineParent/lineWait")));
  // Unlink, logout fails: the platform's message, no request.
  line->AnswerLogout({false, "network down"});
  // Unlinking takes two taps: this one opens the completion popup with its unlink panel, and the
  // button there starts the logout. The request to the server depends on the logout's result, so
  // the count stays 0 after a failure and becomes 1 after a success.
  ASSERT_TRUE(ui.Tap(P(kEntrance, "lineParent/lineWait/btnLineCancel")));
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kComp, "unRegistrationLine/btnUnRegist")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "LINEログアウトが失敗しました。\nnetwork down");
  EXPECT_EQ(api.Count("cancelLineAccount"), 0);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ui.Step(2);
  // Unlink, logout succeeds.
  line->AnswerLogout({true, ""});
  ASSERT_TRUE(ui.Tap(P(kEntrance, "lineParent/lineWait/btnLineCancel")));
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kComp, "unRegistrationLine/btnUnRegist")));
  // Waits for this exact text, since the same dialog also carries the login and logout failures
  // and its being active would not tell them apart.
  ASSERT_TRUE(ui.StepUntil([&] {
    return ui.TextOf("Canvas/MenuPopup/DialogOK/text_body") == "LINE連携を解除しました。";
  }));
  EXPECT_EQ(api.Count("cancelLineAccount"), 1);
}

TEST_F(AccountRegistrationTest, AnAppleLinkToConfirmIsRepeatedAsForcedOnYes) {
  MenuPopup::ShowAccountRegistrationEntrance();
  ui.Step();
  EXPECT_FALSE(ui.IsActive(P(kEntrance, "goAppleParent"))) << "not offered on this platform";
  // The Apple panel is hidden here and can't be used by tapping, so the test calls the component
  // directly with what a sign-in would deliver.
  auto* entrance = ui.Find(kEntrance)->GetComponent<AccountRegistrationEntrance>();
  ASSERT_NE(entrance, nullptr);
  // The Apple identity is linked to another account already.
  api.Reply("registerAppleAccount", R"({"isConfirm":true})");
  entrance->RegisterAppleAccount("apple-response-1", false, "");
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOKCancel"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOKCancel/text_body"),
            "すでに連携済みのアカウントがあります。\n解除して連携してもよろしいですか？");
  // Keys gives the latest request: isForceRegist is false here and true after the player agrees,
  // when the count has reached 2.
  EXPECT_EQ(api.Keys("registerAppleAccount"), R"("appleResponse":"***","isForceRegist":false)");
  EXPECT_FALSE(ui.IsActive(P(kComp, "registrationApple")));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "registrationApple")); }));
  EXPECT_EQ(api.Count("registerAppleAccount"), 2);
  EXPECT_EQ(api.Keys("registerAppleAccount"), R"("appleResponse":"***","isForceRegist":true)");
  // activeSelf reads the object's own flag. IsActive would not do, because the parent
  // goAppleParent is hidden on this platform.
  EXPECT_TRUE(ui.Find(P(kEntrance, "goAppleParent/goAppleSet"))->activeSelf());
}

}  // namespace
