// The transfer entrance, the mail transfer and the LINE transfer against the
// reference server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/account/AccountFixture.h"
#include "app/account/AccountTransfer.h"
#include "app/account/AccountTransferEntrance.h"

namespace {

// Takes an account over to this device by mail, LINE or Apple identity, and checks the popups, the
// logged requests and the local game data afterwards. The mail path goes from the entrance through
// a form and a confirmation, while LINE and Apple send their request straight from the entrance.
// Tests that need an existing account register one through the client first, without any popup. A
// refused LINE or Apple transfer clears the popup stack and reports false to the entrance's
// caller, whereas a refused mail transfer leaves the form open for another try.
constexpr const char* kEntrance = "Canvas/MenuPopup/AccountTransferEntrance";
constexpr const char* kForm = "Canvas/MenuPopup/AccountTransfer";
constexpr const char* kConf = "Canvas/MenuPopup/AccountTransferConf";
constexpr const char* kComp = "Canvas/MenuPopup/AccountTransferComp";

class AccountTransferTest : public AccountScreen {
 protected:
  std::string P(const char* root, const std::string& rest) {
    return std::string(root) + "/" + rest;
  }

  void OpenForm() {
    // Each call of the callback adds an entry, so the tests can tell a callback that never ran
    // from one that ran with false.
    MenuPopup::ShowAccountTransferEntrance([this](bool b) { finished.push_back(b); });
    ui.Step();
    ASSERT_TRUE(ui.Tap(P(kEntrance, "goTransferMail/btn")));
    ui.Step();
    ASSERT_TRUE(ui.IsActive(kForm));
  }

  // Registers the logged-in player's mail; the issued password.
  std::string RegisterMail(const std::string& mail) {
    // The callback writes to this local by reference, so the helper steps until it has run before
    // it reads the password. The result type is ignored; a caller that depends on the registration
    // checks that the password isn't empty.
    bool done = false;
    client().RegisterAccount(mail, 1, "answer",
                             [&](ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) { done = true; });
    EXPECT_TRUE(ui.StepUntil([&] { return done; }));
    return Player().password;
  }

  std::vector<bool> finished;
};

TEST_F(AccountTransferTest, TheFormsOkFollowsTheLengthsOfMailAndPassword) {
  OpenForm();
  // The mail is valid in each round, so the password length alone decides: 8 to 16 characters are
  // usable, 7 and 17 are not.
  for (auto [len, usable] :
       {std::pair{7, false}, std::pair{8, true}, std::pair{16, true}, std::pair{17, false}}) {
    Type(P(kForm, "inputMailAdress"), "alice@example.com");
    Type(P(kForm, "inputPassword"), std::string(static_cast<std::size_t>(len), 'p'));
    ui.Step();
    EXPECT_EQ(ui.IsInteractable(P(kForm, "btn_OK")), usable) << len;
    // The mask keeps the length, so 7 typed characters show as 7 stars.
    EXPECT_EQ(ui.TextOf(P(kForm, "inputPassword/Text")),
              std::string(static_cast<std::size_t>(len), '*'))
        << "the password field is masked";
  }
  Type(P(kForm, "inputMailAdress"), "a@b.");
  ui.Step();
  EXPECT_FALSE(ui.IsInteractable(P(kForm, "btn_OK")));
}

TEST_F(AccountTransferTest, AWrongPasswordShowsTheServersTextAndChangesNothing) {
  // Taken before anything is sent, so that the comparison at the end shows whether the refused
  // transfer touched the local identity.
  const std::string userId = GameData::Instance().encryptUserId;
  // With the mail registered, the password is the only thing wrong in the request that follows.
  RegisterMail("carol@example.com");
  OpenForm();
  Type(P(kForm, "inputMailAdress"), "carol@example.com");
  // Nine characters lie within the form's limits, so the button works and it is the server that
  // refuses. The confirmation shows nine stars for them.
  Type(P(kForm, "inputPassword"), "wrongpass");
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kForm, "btn_OK")));
  ui.Step();
  EXPECT_EQ(ui.TextOf(P(kConf, "textPassword")), "*********") << "the password is not shown";
  ASSERT_TRUE(ui.Tap(P(kConf, "btnOK")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogNetError/msg"),
            "メールアドレスまたはパスワードが正しくありません。");
  EXPECT_EQ(ui.Find(kConf), nullptr) << "the confirmation closes";
  EXPECT_NE(ui.Find(kForm), nullptr) << "the form stays";
  EXPECT_EQ(GameData::Instance().encryptUserId, userId);
  EXPECT_FALSE(GameData::Instance().accountTransfer);
}

TEST_F(AccountTransferTest, WithoutAValidDeviceKeyOneIsMadeBeforeTheTransfer) {
  // The transfer needs the password the server issued, so the registration comes first and its
  // result is typed into the form below.
  const std::string password = RegisterMail("dave@example.com");
  ASSERT_FALSE(password.empty());
  GameData::Instance().deviceKey = "0123456789";  // 10 characters: not valid
  OpenForm();
  Type(P(kForm, "inputMailAdress"), "dave@example.com");
  Type(P(kForm, "inputPassword"), password);
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kForm, "btn_OK")));
  ui.Step();
  ASSERT_TRUE(ui.Tap(P(kConf, "btnOK")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "goMail")); }));
  // One tap leads to two requests, one for the key and one for the transfer itself.
  EXPECT_EQ(api.Count("createDeviceKey"), 1);
  EXPECT_EQ(api.Count("transferGameData"), 1);
  // The invalid key had exactly 10 characters, so a longer one shows that it was replaced.
  EXPECT_GT(GameData::Instance().deviceKey.size(), 10u);
  EXPECT_EQ(ui.Find(kEntrance), nullptr) << "the stack was cleared";
  ASSERT_TRUE(ui.Tap(P(kComp, "btnOK")));
  EXPECT_TRUE(GameData::Instance().accountTransfer);
  // A successful mail transfer does not call the entrance's callback at all, so the list is empty
  // and does not hold a true.
  EXPECT_TRUE(finished.empty());
}

TEST_F(AccountTransferTest, AFailedLineTransferTellsTheCallerBeforeTheStackIsCleared) {
  MenuPopup::ShowAccountTransferEntrance([this](bool b) { finished.push_back(b); });
  ui.Step();
  // The login itself succeeds here. The token belongs to no account, so the refusal comes from the
  // server after the request was sent.
  line->AnswerLogin({platform::LineLogin::LoginResult::Kind::Success, "unknown-token", ""});
  ASSERT_TRUE(ui.Tap(P(kEntrance, "goTransferLine/btn")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(api.Keys("transferGameDataByLine"), R"("accessToken":"***")");
  EXPECT_EQ(ui.Find(kEntrance), nullptr);
  // Exactly one entry: the caller hears of the failure once, with false.
  EXPECT_EQ(finished, std::vector<bool>{false});
}

TEST_F(AccountTransferTest, AnAppleTransferFailsLikeLineAndSucceedsWithALinkedIdentity) {
  MenuPopup::ShowAccountTransferEntrance([this](bool b) { finished.push_back(b); });
  ui.Step();
  EXPECT_FALSE(ui.IsActive(P(kEntrance, "goTransferApple"))) << "not offered on this platform";
  // The Apple button is not shown here, so the test takes the component and hands it the identity
  // directly.
  auto* entrance = ui.Find(kEntrance)->GetComponent<AccountTransferEntrance>();
  ASSERT_NE(entrance, nullptr);
  // An identity no account is linked to.
  entrance->TransferGameDataByApple("apple-nobody");
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(ui.Find(kEntrance), nullptr);
  EXPECT_EQ(finished, std::vector<bool>{false}) << "told before the stack was cleared";
  EXPECT_FALSE(GameData::Instance().accountTransfer);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(2);

  // The player's account linked to an identity first.
  bool linked = false;
  // Linked through the client, without popups. The flag becomes true only on SUCCESS, so a refused
  // link fails at the wait below and not later in the transfer.
  ASSERT_TRUE(client().RegisterAppleAccount("apple-identity-1", false,
                                            [&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr) {
                                              linked = r == ClientBase::SUCCESS;
                                            }));
  ASSERT_TRUE(ui.StepUntil([&] { return linked; }));
  MenuPopup::ShowAccountTransferEntrance(nullptr);
  ui.Step();
  // The failed transfer removed the first entrance with the stack, so the old pointer must not be
  // used and the component is looked up again.
  entrance = ui.Find(kEntrance)->GetComponent<AccountTransferEntrance>();
  entrance->TransferGameDataByApple("apple-identity-1");
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(P(kComp, "goApple")); }));
  EXPECT_EQ(ui.Find(kEntrance), nullptr);
  // Searches the whole logged text for the identity, so the check does not depend on the other
  // keys in the request.
  EXPECT_EQ(api.Keys("transferGameDataByApple").find("apple-identity-1"), std::string::npos)
      << "masked in the server's log";
}

TEST_F(AccountTransferTest, ACancelledLineLoginSendsNothing) {
  MenuPopup::ShowAccountTransferEntrance(nullptr);
  ui.Step();
  // An error is reported with the same text as a cancelled login, and its own message "boom" does
  // not reach the player.
  line->AnswerLogin({platform::LineLogin::LoginResult::Kind::Error, "", "boom"});
  ASSERT_TRUE(ui.Tap(P(kEntrance, "goTransferLine/btn")));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "LINEログインがキャンセルされました。");
  EXPECT_EQ(api.Count("transferGameDataByLine"), 0);
}

TEST_F(AccountTransferTest, AnIdolAccountsCompletionShowsTheMemberPanel) {
  // The player's type outranks the transfer type passed in: the completion is asked for LINE, yet
  // goMember shows and goLine does not.
  Player().userType = 2;
  MenuPopup::ShowAccountTransferComp(AccountTransferType::line);
  ui.Step();
  EXPECT_TRUE(ui.IsActive(P(kComp, "goMember")));
  EXPECT_FALSE(ui.IsActive(P(kComp, "goLine")));
}

TEST_F(AccountTransferTest, TheForgottenPasswordMailGoesToSupportWithThePlayersId) {
  OpenForm();
  ASSERT_TRUE(ui.Tap(P(kForm, "btnSupport")));
  ui.Step();
  EXPECT_EQ(ui.Find(kForm), nullptr);
  auto [subject, body] = OpenedMail();
  EXPECT_EQ(subject, "duz【ログイン・パスワード再発行】");
  // The mail has to match the class's own text. The literal below pins the opening of that text as
  // well, so a change in ForgottenMailBody can't pass by agreeing with itself.
  EXPECT_EQ(body, AccountTransfer::ForgottenMailBody());
  // With position 0, rfind can match only at the start, which makes this a prefix test. It stops
  // after "Device   : " because what follows depends on the machine.
  EXPECT_EQ(
      body.rfind("1.「設定されているプレイヤー名と現在のランク」\nプレイヤー名： \nランク： \n\n"
                 "2.「登録メールアドレス」 \n\n3.「秘密の質問の答え」 \n\n"
                 "\n※以下は削除しないで下さい \n\nDevice   : ",
                 0),
      0u);
  EXPECT_NE(body.find("UserId : " + GameData::Instance().encryptUserId + "\n\n"),
            std::string::npos);
}

}  // namespace
