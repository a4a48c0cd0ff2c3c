// The network-error dialog from the failed reply to where its close button
// leads: the text shown, the buttons, the error sound, what it changes in
// GameData, and the return to the title, the store page or nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"
#include "ui/DialogNetError.h"
#include "ui/PopupFixture.h"

namespace {

constexpr const char* kPath = "Canvas/MenuPopup/DialogNetError";

// One failed reply and what must follow from it. The first group of fields is the input; text,
// title, opened and check are the expected results.
struct NetErrorCase {
  const char* name;
  ClientBase::RESULTTYPE result;
  // When false, a null protocol is passed and the reply fields of the row are not used.
  bool withProtocol;
  int resultType;
  int resultCode;
  int nextSceneType;
  std::string dialogMsg;
  std::string storeUrl;
  std::string text;    // shown in "msg"
  bool title;          // close returns to the title
  std::string opened;  // address opened on close, "" for none
  // Extra checks on GameData, run while the dialog is open; null for rows without any.
  std::function<void(GameData&)> check = nullptr;
};

// The rows follow a few rules. An empty message gives the default text, and result type 2 adds the
// code, so type 2 with code 123 ends in "resultCode=123". Next scene 0 or 3 leads to the title, 1
// stays, and 2 opens the store address if it is a web one. For a time-out, a failed connection, a
// redirect or an unknown result, the server's message and next scene are ignored.
std::vector<NetErrorCase> Cases() {
  const std::string def = "通信中にエラーが発生しました";
  return {
      {"api failure, empty message, result type 2", ClientBase::API_FIALED, true, 2, 123, 0, "", "",
       def + "\n\n\nresultCode=123", true, ""},
      {"api failure with the server's message", ClientBase::API_FIALED, true, 1, 40, 0,
       "<color=#FF0000>エラー</color>です", "", "<color=#FF0000>エラー</color>です", true, ""},
      {"server message and result type 2", ClientBase::API_FIALED, true, 2, 7, 0, "不正な操作", "",
       "不正な操作\n\n\nresultCode=7", true, ""},
      {"next scene 1 stays", ClientBase::API_FIALED, true, 1, 9, 1, "そのまま", "", "そのまま",
       false, ""},
      {"next scene 2 opens the store", ClientBase::API_FIALED, true, 1, 10, 2, "更新してください",
       "https://store.example/app/velt36", "更新してください", false,
       "https://store.example/app/velt36"},
      {"next scene 2 with an address that is not web", ClientBase::API_FIALED, true, 1, 10, 2, "",
       "javascript:alert(1)", def, false, ""},
      {"next scene 3, new terms", ClientBase::API_FIALED, true, 1, 102, 3, "", "", def, true, "",
       [](GameData& g) {
         // The 7 is the version the test puts into every reply. Code 102 must take over the terms
         // and leave the privacy policy alone; code 103 does the opposite.
         EXPECT_EQ(g.newContractVerId, 7);
         EXPECT_TRUE(g.needDispKiyaku);
         EXPECT_FALSE(g.needDispPrivacyPolicy);
       }},
      {"next scene 3, new privacy policy", ClientBase::API_FIALED, true, 1, 103, 3, "", "", def,
       true, "",
       [](GameData& g) {
         EXPECT_EQ(g.newPrivacyPolicyVerId, 8);
         EXPECT_TRUE(g.needDispPrivacyPolicy);
         EXPECT_FALSE(g.needDispKiyaku);
       }},
      {"next scene 3, account wiped (302)", ClientBase::API_FIALED, true, 1, 302, 3, "", "", def,
       true, "", [](GameData& g) { EXPECT_EQ(g.encryptUserId, "-"); }},
      {"next scene 3, account wiped (350)", ClientBase::API_FIALED, true, 1, 350, 3, "", "", def,
       true, "", [](GameData& g) { EXPECT_EQ(g.encryptUserId, "-"); }},
      {"next scene 3, other code keeps the account", ClientBase::API_FIALED, true, 1, 301, 3, "",
       "", def, true, "", [](GameData& g) { EXPECT_EQ(g.encryptUserId, "abc123"); }},
      {"time-out ignores the message", ClientBase::WWW_TIMEOUT, true, 2, 302, 1, "無視される", "",
       "タイムアウトエラー。\n通信環境が不安定です。", true, "",
       [](GameData& g) { EXPECT_EQ(g.encryptUserId, "abc123"); }},
      {"connection failure", ClientBase::WWW_FAILED, true, 2, 5000, 1, "無視される", "", def, true,
       ""},
      {"redirect", ClientBase::REDIRECT, true, 1, 0, 1, "無視される", "", def, true, ""},
      {"api failure without a message object", ClientBase::API_FIALED, false, 0, 0, 0, "", "", def,
       true, ""},
      {"unknown result type", static_cast<ClientBase::RESULTTYPE>(9), true, 1, 0, 1, "x", "", def,
       true, ""},
  };
}

class DialogNetErrorTest : public PopupFixture {};

// Runs each row through the same path: prepare the state, show the error, read the dialog, close
// it, then check where that led.
TEST_F(DialogNetErrorTest, FromReplyToWhereCloseLeads) {
  for (const NetErrorCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    GameData& g = GameData::Instance();
    // GameData outlives a row, and some rows wipe the user id to "-", so every value that is
    // checked later is set again here.
    g.encryptUserId = "abc123";
    g.selectScene = TitleSceneIds::SHOP;
    g.newContractVerId = 0;
    g.needDispKiyaku = false;
    g.newPrivacyPolicyVerId = 0;
    g.needDispPrivacyPolicy = false;
    appService.loadMenuScenes.clear();
    urls->Clear();
    // Drops a sound left over from earlier, so the next read is the dialog's own.
    TakeSound();

    std::shared_ptr<mallowfen::protocol::Protocol> p;
    if (c.withProtocol) {
      p = std::make_shared<mallowfen::protocol::Protocol>("getHomeInfo");
      p->resultType = c.resultType;
      p->resultCode = c.resultCode;
      p->nextSceneType = c.nextSceneType;
      p->dialogMsg = c.dialogMsg;
      p->storeUrl = c.storeUrl;
      // Both new versions are in every reply that has a protocol, so a row shows that the result
      // code decides which one is used.
      p->newContractVerId = 7;
      p->newPrivacyPolicyVerId = 8;
    }
    std::vector<int> finished;
    MenuPopup::ShowAPIErrorDialog(
        c.result, p, [&](int ret) { finished.push_back(ret); }, false);
    ui.Step();
    EXPECT_EQ(ui.TextOf(std::string(kPath) + "/msg"), c.text);
    EXPECT_TRUE(ui.IsActive(std::string(kPath) + "/buttonClose"));
    // With a finish callback alone the dialog offers just the close button; retry and cancel stay
    // hidden.
    EXPECT_FALSE(ui.IsActive(std::string(kPath) + "/buttonRetry"));
    EXPECT_FALSE(ui.IsActive(std::string(kPath) + "/buttonCancel"));
    EXPECT_EQ(TakeSound(), "error");
    // Comes before the tap on purpose: GameData must change when the error is shown, not when the
    // dialog is closed.
    if (c.check) c.check(GameData::Instance());

    ASSERT_TRUE(ui.Tap(std::string(kPath) + "/buttonClose"));
    EXPECT_EQ(TakeSound(), "button");
    // A quick second tap must find no button, so the callback cannot run twice.
    ASSERT_FALSE(ui.Tap(std::string(kPath) + "/buttonClose")) << "closed at once";
    ui.Step();
    EXPECT_EQ(ui.Find(kPath), nullptr);
    EXPECT_TRUE(manager->goStack.empty());
    EXPECT_EQ(finished, std::vector<int>{DialogNetError::RESULT_NORMAL});
    if (c.title) {
      EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
    } else {
      EXPECT_TRUE(appService.loadMenuScenes.empty());
      // Still the value set at the top of the row: staying on the screen must not change the
      // selected scene.
      EXPECT_EQ(GameData::Instance().selectScene, TitleSceneIds::SHOP);
    }
    if (c.opened.empty()) {
      EXPECT_TRUE(urls->opened().empty());
    } else {
      EXPECT_EQ(urls->opened(), std::vector<std::string>{c.opened});
    }
  }
}

// The limit counts characters and not bytes. The message has 1500 characters of three bytes each
// in UTF-8, 4500 bytes in all, and the dialog must show the first 3000.
TEST_F(DialogNetErrorTest, ServerMessagesAreCutAtAThousandCharacters) {
  std::string longText;
  for (int i = 0; i < 1500; ++i)
    longText += "あ";
  auto p = std::make_shared<mallowfen::protocol::Protocol>("login");
  p->resultType = 1;
  p->dialogMsg = longText;
  MenuPopup::ShowAPIErrorDialog(ClientBase::API_FIALED, p, nullptr, false);
  std::string shown = ui.TextOf(std::string(kPath) + "/msg");
  EXPECT_EQ(shown.size(), 1000u * 3) << "a thousand three-byte characters, none split";
  EXPECT_EQ(shown, longText.substr(0, 3000));
}

TEST_F(DialogNetErrorTest, RetryAndCancelReportTheirCodes) {
  std::vector<int> finished;
  DialogNetError* d = MenuPopup::ShowAPIErrorDialog(false);
  ASSERT_NE(d, nullptr);
  // Opening the dialog and filling it are separate steps here, which gives the test a pointer to
  // call the button handlers directly.
  d->ShowgNetError(ClientBase::WWW_FAILED, nullptr, [&](int r) { finished.push_back(r); });
  d->OnRetry();
  // The second call must do nothing: the list below holds a single retry code.
  d->OnRetry();
  EXPECT_EQ(finished, std::vector<int>{DialogNetError::RESULT_RETRY});
  // Retry leaves the player on the screen, while cancel below returns to the title.
  EXPECT_TRUE(appService.loadMenuScenes.empty());

  d = MenuPopup::ShowAPIErrorDialog(true);
  ASSERT_NE(d, nullptr);
  // The argument true puts the dialog on the top layer instead of the stack.
  EXPECT_TRUE(d->node().IsChildOf(*manager->TopLayer()));
  d->ShowgNetError(ClientBase::WWW_FAILED, nullptr, [&](int r) { finished.push_back(r); });
  // Clears the sound made by showing the error, so the check below hears the cancel button.
  TakeSound();
  d->OnCancel();
  EXPECT_EQ(TakeSound(), "button") << "the cancel button makes the button sound";
  EXPECT_EQ(finished,
            (std::vector<int>{DialogNetError::RESULT_RETRY, DialogNetError::RESULT_CANCEL}));
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
}

// Result type 1 with result code 5 brings up the maintenance dialog in place of the network error.
// It goes on the stack although the last argument asks for the top layer, and the caller's
// callback is not run even after closing, so callers must not wait for it.
TEST_F(DialogNetErrorTest, MaintenanceGoesOnTheStackEvenWhenTopmostAndNeverReportsBack) {
  auto p = std::make_shared<mallowfen::protocol::Protocol>("login");
  p->resultType = 1;
  p->resultCode = 5;
  int finished = 0;
  MenuPopup::ShowAPIErrorDialog(
      ClientBase::API_FIALED, p, [&](int) { ++finished; }, true);
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogMaintenance"));
  EXPECT_EQ(ui.Find("Canvas/toplayer/DialogMaintenance"), nullptr);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogNetError"), nullptr);
  // Exactly one entry, so no error dialog was stacked beneath the maintenance dialog.
  ASSERT_EQ(manager->goStack.size(), 1u);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogMaintenance/btnClose"));
  ui.Step();
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
  EXPECT_TRUE(manager->goStack.empty());
}

}  // namespace
