// The subscription's popups: the sheet that shows once its text has come,
// the buttons' flags, the confirmation that answers once, the restore
// question, the period popup and the completion views.
#include "shop/subscription/Subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/HttpPoller.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Texture.h"
#include "platform/Http.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPopups.h"
#include "shop/subscription/SubscriptionComp.h"
#include "shop/subscription/SubscriptionPeriod.h"

namespace {

constexpr const char* kPopup = "Canvas/MenuPopup/Subscription";

// Registers each subscription popup with the function that turns the arguments of Open into its
// Show call, and lets the HTTP client accept the test server. The tests open popups, answer them,
// and compare the collected answers.
class SubscriptionTest : public shoptest::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // A skip or a fatal failure in the base only returns from the base's SetUp, so it is tested
    // here before popups and api are used.
    if (IsSkipped() || HasFatalFailure()) return;
    popups->templates.Register<ShopPopups::Subscription>(
        SubscriptionTemplate(), [](Subscription& p, bool buy, bool restore, PopupFinishDelegate f) {
          p.Show(buy, restore, std::move(f));
        });
    popups->templates.Register<ShopPopups::SubscriptionPeriod>(
        SubscriptionPeriodTemplate(),
        [](SubscriptionPeriod& p, std::string period, bool restore, PopupOkCancelDelegate f) {
          p.Show(period, restore, std::move(f));
        });
    // One template is registered under two ids, because the completion popup has two views and
    // each id leads to its own Show function.
    popups->templates.Register<ShopPopups::SubscriptionCompSubscription>(
        SubscriptionCompTemplate(),
        [](SubscriptionComp& p, bool buy, PopupOkDelegate f) { p.ShowSubscription(buy, f); });
    popups->templates.Register<ShopPopups::SubscriptionCompRestore>(
        SubscriptionCompTemplate(),
        [](SubscriptionComp& p, bool ok, PopupOkDelegate f) { p.ShowRestore(ok, f); });
    // The text server's certificate is the reference server's own.
    platform::Http::Install(
        std::make_unique<platform::Http>(platform::HttpConfig{api.server().config().caFile}));
    // The sheet and period texts arrive by download while the tests step the UI, so the poller is
    // put in place before any popup opens.
    HttpPoller::Ensure();
  }
  void TearDown() override {
    // The client that knows the test server's certificate is replaced by a default one, so that no
    // later test inherits it.
    platform::Http::Install(std::make_unique<platform::Http>());
    ShopFixture::TearDown();
  }
  // Callers check the result for null before using the popup. The callback writes into this
  // fixture, so the popup must not answer after the fixture has gone.
  Subscription* Open(bool buy, bool restore) {
    return MenuPopup::Open<ShopPopups::Subscription>(PopupPlace::stacked, buy, restore,
                                                     [this](int ret) { finished.push_back(ret); });
  }
  // A popup may take several steps to leave, so this steps until the path finds nothing; it
  // returns false if the wait gives up first.
  bool Gone(const std::string& path) {
    return ui.StepUntil([&] { return ui.Find(path) == nullptr; });
  }
  // The codes the popup finished with, in order: 1 for buy and 3 for restore. Closing it with
  // btnClose adds nothing.
  std::vector<int> finished;
};

TEST_F(SubscriptionTest, TheSheetShowsOnceItsTextHasComeWithNoBreakSpaces) {
  Subscription* popup = Open(true, false);
  ASSERT_NE(popup, nullptr);
  const std::string sheet = std::string(kPopup) + "/view/goSheet";
  EXPECT_FALSE(ui.IsActive(sheet));
  // The picture of URL 1000 heads the sheet, hidden until it loads.
  ASSERT_EQ(popup->subscriptionItems.size(), 1u);
  EXPECT_EQ(popup->goSheet->GetChild(0), &popup->subscriptionItems[0]->node());
  EXPECT_FALSE(popup->subscriptionItems[0]->img->node().activeSelf());
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(sheet); }));
  const std::string text = ui.TextOf(sheet + "/txtBody");
  // The first check finds a no-break space where the words meet, and the second makes sure that no
  // plain space is left anywhere in the body.
  EXPECT_NE(text.find("VELT36パス\u00A0について"), std::string::npos);
  EXPECT_EQ(text.find(' '), std::string::npos);
  // Buy on, restore off: both shown, only buy reacts.
  EXPECT_TRUE(ui.IsInteractable(std::string(kPopup) + "/btnBuy"));
  EXPECT_TRUE(ui.IsActive(std::string(kPopup) + "/btnRestore"));
  EXPECT_FALSE(ui.IsInteractable(std::string(kPopup) + "/btnRestore"));
  // The tap on the disabled button still lands, so what is checked is that it has no effect and no
  // restore question opens.
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnRestore"));
  ui.Step(2);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/SubscriptionRestore"), nullptr);
  // A picture that arrives takes its height, never wider than the sheet.
  SubscriptionItem& item = *popup->subscriptionItems[0];
  // The height of 400 becomes 200, a scale of 0.5, which brings the width of 1080 down to 540.
  item.SetImage(engine::Sprite::Create(engine::Texture::White(), engine::Rect(0, 0, 1080, 400)));
  EXPECT_TRUE(item.img->node().activeSelf());
  EXPECT_FLOAT_EQ(item.element->preferredHeightValue, 200);
  ui.Step(10);
  Shot("subscription");
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnClose"));
  EXPECT_TRUE(Gone(kPopup));
  EXPECT_TRUE(finished.empty());
}

TEST_F(SubscriptionTest, TheConfirmationShowsTheBodyOfTheMomentAndAnswersOnce) {
  ASSERT_NE(Open(true, true), nullptr);
  // Before the download the template's own text goes to the confirmation.
  const std::string before = ui.TextOf(std::string(kPopup) + "/view/goSheet/txtBody");
  // There is no wait for the sheet before this tap: the buy button already works while the text is
  // on its way, and the confirmation takes the body as it stands then.
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnBuy"));
  const std::string confirm = "Canvas/MenuPopup/SubscriptionConfirm";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(confirm); }));
  EXPECT_EQ(ui.TextOf(confirm + "/view/content/txtBody"), before);
  // Two taps on buy and one on cancel before the popup is gone.
  auto* question = ui.Find(confirm)->GetComponent<SubscriptionConfirm>();
  ASSERT_NE(question, nullptr);
  // The methods are called directly, because taps might miss a popup that has begun to close. The
  // first answer wins, so the result is a single 1 and not 1 twice.
  question->OnBuy();
  question->OnBuy();
  question->OnCancel();
  EXPECT_TRUE(Gone(confirm));
  // A yes closes the popup below as well as the question, whereas a cancel closes only the
  // question.
  EXPECT_TRUE(Gone(kPopup));
  EXPECT_EQ(finished, std::vector<int>{1});
}

TEST_F(SubscriptionTest, CancelledQuestionsKeepThePopupAndRestoreFinishesWithThree) {
  ASSERT_NE(Open(true, true), nullptr);
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnBuy"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/SubscriptionConfirm"); }));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/SubscriptionConfirm/btnCancel"));
  EXPECT_TRUE(Gone("Canvas/MenuPopup/SubscriptionConfirm"));
  // The popup below may need some steps to be ready again once the question has gone, and its
  // restore button cannot be tapped before that.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup); }));
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnRestore"));
  const std::string restore = "Canvas/MenuPopup/SubscriptionRestore";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(restore); }));
  ASSERT_TRUE(ui.Tap(restore + "/btnCancel"));
  EXPECT_TRUE(Gone(restore));
  // Both questions have now been cancelled once, and neither cancel may count as finishing the
  // popup.
  EXPECT_TRUE(finished.empty());
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup); }));
  ASSERT_TRUE(ui.Tap(std::string(kPopup) + "/btnRestore"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(restore); }));
  auto* again = ui.Find(restore)->GetComponent<SubscriptionRestore>();
  ASSERT_NE(again, nullptr);
  // The same rule as for buy: the second restore and the cancel come after the answer and are
  // dropped, which leaves a single 3.
  again->OnRestore();
  again->OnRestore();
  again->OnCancel();
  EXPECT_TRUE(Gone(restore));
  EXPECT_TRUE(Gone(kPopup));
  EXPECT_EQ(finished, std::vector<int>{3});
}

TEST_F(SubscriptionTest, ThePeriodShowsItsTextsAndAnswersOnce) {
  struct Case {
    bool restore;
    const char* button;
    std::vector<bool> answers;
  };
  // With restore the popup has a restore button that answers true; without it that button is
  // hidden and close answers false.
  const Case cases[] = {{true, "btnRestore", {true}}, {false, "btnClose", {false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<bool> answers;
    ASSERT_NE(MenuPopup::Open<ShopPopups::SubscriptionPeriod>(
                  PopupPlace::stacked, std::string("2027年1月28日まで有効"), c.restore,
                  [&answers](bool yes) { answers.push_back(yes); }),
              nullptr);
    const std::string period = "Canvas/MenuPopup/SubscriptionPeriod";
    // The period is passed in by the caller and can be read at once, while the body text is
    // downloaded and has to be waited for.
    EXPECT_EQ(ui.TextOf(period + "/txtPeriod"), "2027年1月28日まで有効");
    EXPECT_EQ(ui.IsActive(period + "/btnRestore"), c.restore);
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(period + "/view/content/txtBody"); }));
    EXPECT_NE(ui.TextOf(period + "/view/content/txtBody").find("自動更新に\u00A0ついて"),
              std::string::npos);
    if (c.restore) Shot("subscription_period");
    // The popup may be gone when the tap returns, so the lookup that follows tests for null before
    // it gives the second answer.
    ASSERT_TRUE(ui.Tap(period + "/" + c.button));
    // A second answer in the frame the popup closes is none.
    if (auto* p = ui.Find(period) ? ui.Find(period)->GetComponent<SubscriptionPeriod>() : nullptr)
      p->OnClose();
    EXPECT_TRUE(Gone(period));
    // If the late OnClose counted, the restore case would hold true and then false.
    EXPECT_EQ(answers, c.answers);
  }
}

TEST_F(SubscriptionTest, TheCompletionShowsOneVariantAndCallsOnOkOnceAfterClosing) {
  struct Case {
    bool restore;
    bool ok;
    const char* shown;
    const char* hidden;
    const char* otherView;
  };
  // Each row names the part to be shown, its counterpart in the same view, and the root of the
  // other view, which has to be off as a whole.
  const Case cases[] = {
      {false, true, "goSubscription/goBuy", "goSubscription/goCancel", "goRestore"},
      {false, false, "goSubscription/goCancel", "goSubscription/goBuy", "goRestore"},
      {true, true, "goRestore/goSuccess", "goRestore/goFailed", "goSubscription"},
      {true, false, "goRestore/goFailed", "goRestore/goSuccess", "goSubscription"},
  };
  const std::string comp = "Canvas/MenuPopup/SubscriptionComp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    int calls = 0;
    auto onOk = [&] { ++calls; };
    if (c.restore)
      MenuPopup::Open<ShopPopups::SubscriptionCompRestore>(PopupPlace::stacked, c.ok, onOk);
    else
      MenuPopup::Open<ShopPopups::SubscriptionCompSubscription>(PopupPlace::stacked, c.ok, onOk);
    ui.Step();
    EXPECT_TRUE(ui.IsActive(comp + "/" + c.shown));
    EXPECT_FALSE(ui.IsActive(comp + "/" + c.hidden));
    EXPECT_FALSE(ui.IsActive(comp + "/" + c.otherView));
    auto* popup = ui.Find(comp)->GetComponent<SubscriptionComp>();
    ASSERT_NE(popup, nullptr);
    // Closing twice before the popup is gone must still give one call. The count is read only
    // after the popup has left, because the callback comes after the closing.
    popup->OnClose();
    popup->OnClose();
    EXPECT_TRUE(Gone(comp));
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
