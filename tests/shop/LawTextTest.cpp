// The shop's statutory notices: the text from the text server with
// no-break spaces, the network error whose OK closes the notice, and a
// notice destroyed while its text is on the way.
#include "shop/law/LawText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/HttpPoller.h"
#include "data/master/MstUrl.h"
#include "engine/scene/Node.h"
#include "platform/Http.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPopups.h"
#include "ui/Indicator.h"

namespace {

// Adds the two notice popups and an HTTP client that can reach the text server to the shop
// fixture.
class LawTextTest : public shoptest::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // If the base was skipped or failed, `popups` and the server may not be there to use.
    if (IsSkipped() || HasFatalFailure()) return;
    popups->templates.Register<ShopPopups::Tokuteishoutori>(
        TokuteishoutoriTemplate(), [](Tokuteishoutori& p, std::string url) { p.ShowLawText(url); });
    popups->templates.Register<ShopPopups::Shikin>(
        ShikinTemplate(), [](Shikin& p, std::string url) { p.ShowLawText(url); });
    base = api.server().config().legalTextBase;
    // The text server's certificate is the reference server's own.
    platform::Http::Install(
        std::make_unique<platform::Http>(platform::HttpConfig{api.server().config().caFile}));
    HttpPoller::Ensure();
  }
  // Puts back a client with the default settings, so the certificate chosen here does not carry
  // over to later tests.
  void TearDown() override {
    platform::Http::Install(std::make_unique<platform::Http>());
    ShopFixture::TearDown();
  }
  std::string base;
};

TEST_F(LawTextTest, TheNoticeShowsItsTextWithNoBreakSpaces) {
  // Only the file name is checked, so the test does not depend on the host.
  EXPECT_NE(LawText::UrlOf(MstUrl::TERMS_TOKUTEISHOTORI).find("daifugo_tokutei_android.txt"),
            std::string::npos);
  EXPECT_NE(LawText::UrlOf(MstUrl::TERMS_SHIKIN).find("daifugo_shikin_android.txt"),
            std::string::npos);
  ASSERT_NE(
      MenuPopup::Open<ShopPopups::Shikin>(PopupPlace::stacked, base + "daifugo_shikin_android.txt"),
      nullptr);
  const std::string body = "Canvas/MenuPopup/Shikin/view/content/body";
  // The body stays empty until the download is done, so its first text marks the arrival.
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.TextOf(body).empty(); }));
  const std::string text = ui.TextOf(body);
  // Not one ordinary space may remain; the next check finds U+00A0 where a space would stand.
  EXPECT_EQ(text.find(' '), std::string::npos);
  EXPECT_NE(text.find("資金決済法に\u00A0基づく"), std::string::npos);
  ui.Step(10);  // the indicator's overlay goes
  Shot("law_shikin");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Shikin/btnClose"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/Shikin") == nullptr; }));
}

TEST_F(LawTextTest, AFailedDownloadShowsTheNetworkErrorAndItsOkClosesTheNotice) {
  // A file the server lacks and an address that is not a web one must look the same to the player.
  for (const std::string& url : {base + "nothing_here.txt", std::string("file:///etc/passwd")}) {
    SCOPED_TRACE(url);
    ASSERT_NE(MenuPopup::Open<ShopPopups::Tokuteishoutori>(PopupPlace::stacked, url), nullptr);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"),
              "通信エラー。\n通信環境が不安定です。\n電波の良いところで再度試してください。");
    ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
    // The notice must be gone before the next round opens another at the same path.
    ASSERT_TRUE(
        ui.StepUntil([&] { return ui.Find("Canvas/MenuPopup/Tokuteishoutori") == nullptr; }));
  }
}

TEST_F(LawTextTest, ANoticeDestroyedMidDownloadTakesTheIndicatorWithIt) {
  // The indicator outlives the notice, so it can still be asked after the popups are closed.
  Indicator* indicator = Indicator::Instance();
  ASSERT_NE(indicator, nullptr);
  ASSERT_NE(MenuPopup::Open<ShopPopups::Tokuteishoutori>(PopupPlace::stacked,
                                                         base + "daifugo_tokutei_android.txt"),
            nullptr);
  // After a single frame the text is still on its way, which the indicator being shown confirms.
  ui.Step();
  ASSERT_TRUE(indicator->show);
  // Destroys the notice without its OK button, so the indicator has to be hidden by the notice's
  // own end.
  popups->CloseAll();
  ui.Step(2);
  EXPECT_FALSE(indicator->show);
}

}  // namespace
