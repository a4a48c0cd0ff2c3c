// The message dialogs, the maintenance, ban, download, heart and tracking
// dialogs, and the review question, driven through their buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/scene/Ref.h"
#include "foundation/JSONObject.h"
#include "platform/Device.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/DialogHeartNothing.h"
#include "ui/DialogMaintenance.h"
#include "ui/DialogOK.h"
#include "ui/DialogTrackingInfo.h"
#include "ui/PopupFixture.h"

namespace {

// Gives each test a small list of addresses: type 1 is the help page, 3000 the support mail
// address and 3007 the social page. Tests that need a missing or bad address replace the list
// themselves.
class CommonDialogsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    SetUrls(R"([{"urlType":1,"url":"https://help.velt36.example/"},
                {"urlType":3000,"url":"support@velt36.example"},
                {"urlType":3007,"url":"https://sns.velt36.example/velt36"}])");
  }
  void TearDown() override {
    // The master data is a shared instance, so the list is emptied to keep these addresses out of
    // later tests.
    SetUrls("[]");
    PopupFixture::TearDown();
  }
  static void SetUrls(const char* json) {
    MasterData::Instance()->mstUrlList->ParseJSON(mallowfen::JSONObject::Create(json));
  }
};

// Each callback writes down the stack size at the moment it runs. A size of 0 shows that the
// dialog was already off the stack, so a callback may open another popup without finding the old
// one there.
TEST_F(CommonDialogsTest, MessageDialogCallbacksRunAfterTheDialogLeftTheStack) {
  std::vector<std::string> seen;
  MenuPopup::ShowDialogOK(
      "題名", "ハートを全回復しました。",
      [&] { seen.push_back("ok, stacked " + std::to_string(manager->goStack.size())); }, false);
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "ハートを全回復しました。");
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK/title"), nullptr) << "no title element";
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  EXPECT_EQ(TakeSound(), "button");

  MenuPopup::ShowDialogOKCancel(
      "", "よろしいですか？",
      [&](bool ok) {
        seen.push_back(std::string(ok ? "yes" : "no") + ", stacked " +
                       std::to_string(manager->goStack.size()));
      },
      false);
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnCancel"));
  EXPECT_EQ(TakeSound(), "cancel");
  ui.Step();
  MenuPopup::ShowDialogOKCancel(
      "", "もう一度", [&](bool ok) { seen.push_back(ok ? "yes" : "no"); }, false);
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  // One entry per tap, in tap order, also shows that no callback ran twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"ok, stacked 0", "no, stacked 0", "yes"}));
}

TEST_F(CommonDialogsTest, AMessageDialogMadeOutsideTheStackWaitsHiddenForShow) {
  // Instantiated directly under the canvas, the dialog does not pass through the popup manager, so
  // nothing shows it until Show is called.
  DialogOK& d = engine::Instantiate(DialogOKTemplate(), *canvas);
  ui.Step();
  EXPECT_FALSE(ui.IsActive("Canvas/DialogOK"));
  // A null callback is allowed; the tap on OK below still has to work.
  d.Show("", "こんにちは", nullptr);
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/DialogOK"));
  EXPECT_EQ(ui.TextOf("Canvas/DialogOK/text_body"), "こんにちは");
  EXPECT_TRUE(ui.Tap("Canvas/DialogOK/btnOK"));
}

// The two dialogs share a name and differ in their parent, so the paths tell them apart. The stack
// holds one entry because the top layer is not part of it, and closing the upper dialog must leave
// the lower one active.
TEST_F(CommonDialogsTest, ATopmostDialogOverAPopupLeavesItVisibleAndTheStackUnchanged) {
  MenuPopup::ShowDialogOK("", "下", nullptr, false);
  MenuPopup::ShowDialogOK("", "上", nullptr, true);
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  EXPECT_TRUE(ui.IsActive("Canvas/toplayer/DialogOK"));
  EXPECT_EQ(manager->goStack.size(), 1u);
  ASSERT_TRUE(ui.Tap("Canvas/toplayer/DialogOK/btnOK"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  EXPECT_EQ(ui.Find("Canvas/toplayer/DialogOK"), nullptr);
}

TEST_F(CommonDialogsTest, DownloadSizeIsShownInWholeTenthsRaisedToTheNext) {
  struct Row {
    long long bytes;
    const char* text;
  };
  // A megabyte is 1000000 bytes here and a tenth is 100000. 3500001 bytes are just over 35 tenths,
  // so they become 36 and read 3.6, while exactly 3500000 stays 3.5. Negative sizes read as zero.
  // The last row is the largest 64-bit value, where adding 99999 before dividing would overflow.
  for (Row r :
       {Row{0, "(0.0MB)"}, Row{1, "(0.1MB)"}, Row{1000000, "(1.0MB)"}, Row{1000001, "(1.1MB)"},
        Row{3500000, "(3.5MB)"}, Row{3500001, "(3.6MB)"}, Row{20000001, "(20.1MB)"},
        Row{-5, "(0.0MB)"}, Row{9223372036854775807LL, "(9223372036854.8MB)"}}) {
    EXPECT_EQ(DialogDownLoadComf::CapacityText(r.bytes), r.text) << r.bytes;
  }
  std::vector<bool> answers;
  // Uses one of the sizes from the table, to show that the dialog displays the same text as the
  // helper returns.
  MenuPopup::ShowDialogDownLoadComf(3500001, [&](bool ok) { answers.push_back(ok); });
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogDownLoadComf/txtCapacity"), "(3.6MB)");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogDownLoadComf/btnOK"));
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(CommonDialogsTest, MaintenanceButtonsReturnToTheTitle) {
  int finished = 0;
  DialogMaintenance* d = MenuPopup::AddMaintenanceDialog();
  ASSERT_NE(d, nullptr);
  // Unlike the OK dialog, this one calls back while it is still on the stack, hence the expected
  // size of 1.
  d->Show([&] {
    ++finished;
    EXPECT_EQ(manager->goStack.size(), 1u) << "called just before it leaves";
  });
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogMaintenance/btnTwitter"));
  EXPECT_EQ(finished, 1);
  // The social button does two things: it opens the type 3007 page and it also loads the title.
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
  EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://sns.velt36.example/velt36"});

  // Without a callback and with no social page: only the title.
  SetUrls(R"([{"urlType":3007,"url":""}])");
  urls->Clear();
  MenuPopup::ShowMaintenanceDialog();
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogMaintenance/btnTwitter"));
  EXPECT_TRUE(urls->opened().empty());
  // The count runs on from the first half of the test, so 2 means one more title load.
  EXPECT_EQ(appService.loadMenuCount(), 2);
}

TEST_F(CommonDialogsTest, BanSupportButtonComposesTheSupportMail) {
  // The id is set first because the mail body quotes it.
  GameData::Instance().encryptUserId = "U1234";
  MenuPopup::ShowBanErrorDialog("<color=#FF0000>利用停止</color>中です");
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogBan/txtMessage"),
            "<color=#FF0000>利用停止</color>中です");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogBan/btnSupport"));
  // Contacting support must not load the title; that is left to the OK button, checked at the end.
  EXPECT_TRUE(appService.loadMenuScenes.empty()) << "the support button stays";
  // The body is spelled out in full, with line breaks, spacing and the rule of 80 dashes, so any
  // change to the wording of the mail fails here.
  std::string body =
      std::string("※以下は削除しないで下さい \n\n") + "UserId：U1234\n" +
      "お問い合わせ種別：アカウント状況に関して\n" + "アプリバージョン   ：" +
      platform::Device::kAppVersion + "\n" + "Device   : " + platform::Device::Model() + "\n" +
      "OS       : " + platform::Device::OperatingSystem() + "\n" +
      "Language : " + platform::Device::SystemLanguage() + "\n" + std::string(80, '-') + "\n\n" +
      "＜お問い合わせ内容＞\n" + "設定されているプレイヤー名：\n" + "登録メールアドレス：\n" +
      "最終プレイ日時：\n" + "質問内容：\n";
  // The expected link is built with the same helper, so this compares the address, subject and
  // body that go in, not how they are encoded.
  auto link = platform::UrlOpener::MailtoLink("support@velt36.example",
                                              "duz【アカウント状況に関して】", body);
  ASSERT_TRUE(link);
  EXPECT_EQ(urls->opened(), std::vector<std::string>{*link});

  // OK returns to the title; a support address that is not one is refused.
  SetUrls(R"([{"urlType":3000,"url":"not an address?body=x"}])");
  urls->Clear();
  MenuPopup::ShowBanErrorDialog("停止");
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogBan/btnSupport"));
  EXPECT_TRUE(urls->opened().empty());
  MenuPopup::ShowBanErrorDialog("停止");
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogBan/btnOK"));
  // The single entry covers the whole test: three ban dialogs were opened, and just the OK tap
  // loaded the title.
  EXPECT_EQ(appService.loadMenuScenes, std::vector<int>{TitleSceneIds::TITLE});
}

TEST_F(CommonDialogsTest, HeartNothingShopClosesEveryPopupThenOpensTheShop) {
  // Lies under the heart dialog to show that the shop button clears the whole stack and not just
  // its own dialog.
  MenuPopup::ShowDialogOK("", "下の画面", nullptr, false);
  manager->AddChild(nullptr, DialogHeartNothingTemplate());
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogHeartNothing/btnShop"));
  EXPECT_EQ(TakeSound(), "button");
  // The stack must be empty straight after the tap; the nodes are looked for after one more step.
  EXPECT_TRUE(manager->goStack.empty());
  EXPECT_EQ(titleService.calls, std::vector<std::string>{"ShowShop"});
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);

  manager->AddChild(nullptr, DialogHeartNothingTemplate());
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogHeartNothing/btnClose"));
  ui.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogHeartNothing"), nullptr);
  // Still 1 from the shop tap above, so closing does not open the shop.
  EXPECT_EQ(titleService.calls.size(), 1u);
}

TEST_F(CommonDialogsTest, TrackingInfoCallsNextOnceAfterClosing) {
  int next = 0;
  DialogTrackingInfo* d = manager->AddChild(nullptr, DialogTrackingInfoTemplate());
  ASSERT_NE(d, nullptr);
  d->Show([&] {
    ++next;
    // Runs inside the callback, and so proves that the dialog had left the stack before the next
    // action began.
    EXPECT_TRUE(manager->goStack.empty());
  });
  ui.Step();
  // The tap may destroy the dialog. This reference tests false once its target is gone, whereas
  // the plain pointer d would dangle.
  engine::Ref<DialogTrackingInfo> alive(d);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogTrackingInfo/btnClose"));
  // A second close, if the dialog is still there, calls nothing again.
  if (alive) alive->OnClose();
  EXPECT_EQ(next, 1);
}

TEST_F(CommonDialogsTest, ReflectDialogShowsItsRichTextAndClearsTheFlag) {
  // The flag is raised by hand, stays up while the dialog is open and falls on the OK tap, so the
  // checks on both sides of the tap are needed.
  manager->isShowDispDialog = true;
  MenuPopup::ShowReflectDialog();
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
            "\n\n\n\n\n<color=#533700FF><size=24>購入済みの未反映アイテムがあります。\n"
            "アイテムを反映しました。</size></color>\n\n\n\n<color=#8E7556FF><size=16>"
            "※これによる新たな支払いは発生しません。</size></color>");
  EXPECT_TRUE(manager->isShowDispDialog);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  EXPECT_FALSE(manager->isShowDispDialog);
}

TEST_F(CommonDialogsTest, ReviewWithoutAnApiClientSendsNothingAndClearsTheFlag) {
  manager->isShowDispDialog = true;
  MenuPopup::ShowReviwe();
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogReview/btnOK"));
  EXPECT_FALSE(manager->isShowDispDialog);
  // With nothing sent there is no reply to wait for, so the mask of the busy indicator must not be
  // left on.
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
}

TEST_F(CommonDialogsTest, HelpOpensTheHelpPageOnlyWhenThereIsOne) {
  MenuPopup::ShowHelp();
  EXPECT_EQ(urls->opened(), std::vector<std::string>{"https://help.velt36.example/"});
  SetUrls("[]");
  urls->Clear();
  MenuPopup::ShowHelp();
  EXPECT_TRUE(urls->opened().empty());
  // Nothing in the refused list either: the missing page was not passed on and then turned down.
  EXPECT_TRUE(urls->refused().empty());
}

TEST_F(CommonDialogsTest, WithoutALoadedManagerEveryOpenerDoesNothing) {
  // Destroying the canvas takes the popup manager with it, and the assertion makes sure of that.
  // The calls below must then return without touching a manager and without running their
  // callbacks.
  canvas->DestroyImmediate();
  ASSERT_EQ(MenuPopup::Instance(), nullptr);
  int called = 0;
  MenuPopup::ShowDialogOK(
      "", "x", [&] { ++called; }, false);
  MenuPopup::ShowAPIErrorDialog(
      ClientBase::WWW_FAILED, nullptr, [&](int) { ++called; }, false);
  MenuPopup::ShowReviwe();
  MenuPopup::ShowBanErrorDialog("x");
  Indicator::Show(0);
  Indicator::Hide();
  // Two frames give a wrongly delayed callback the chance to show itself.
  ui.Step(2);
  EXPECT_EQ(called, 0);
}

}  // namespace
