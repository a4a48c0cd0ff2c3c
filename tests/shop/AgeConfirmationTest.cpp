// The age bracket of the Japanese store: the selection, its question and
// registerAge; the spending-limit rule and its popup.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "engine/scene/Node.h"
#include "shop/ShopFixture.h"
#include "shop/ShopPopups.h"
#include "shop/age/AgeConfirmation.h"
#include "shop/age/AgeConfirmationSelect.h"
#include "shop/age/AgePurchaseLimit.h"
#include "shop/age/SpendingLimit.h"

namespace {

const std::string kSelect = "Canvas/MenuPopup/AgeConfirmationSelect";
const std::string kQuestion = "Canvas/MenuPopup/AgeConfirmation";

// A purchase is refused when price plus total exceeds the cap, for ages 2 and 3 in country 1 with
// shop types 1 to 4. At 9,000 of 10,000, a price of 1,000 lands on the cap and passes, while 1,220
// makes 10,220 and is refused. For those buyers an unreadable price is refused too; for others the
// price is not looked at.
TEST(SpendingLimitTest, RefusesOnlyMinorsOnTheJapaneseStoreAndFailsClosed) {
  // The room left is exactly 1,000. A badly grouped "¥1,22" is refused although 122 would fit. The
  // 19-digit price is also below INT64_MAX / 2, so it is its length that gets it refused.
  constexpr int64_t kTotal = 9000, kMax = 10000;
  const struct {
    int country, shopType, age;
    const char* price;
    int64_t total, max;
    bool refused;
  } cases[] = {
      {1, 1, 2, "¥1,000", kTotal, kMax, false},  // equal to the cap
      {1, 1, 2, "¥1,220", kTotal, kMax, true},
      {1, 2, 2, "1,220円", kTotal, kMax, true},
      {1, 3, 2, "￥1,000", kTotal, kMax, false},
      {1, 4, 2, "JP¥1,000", kTotal, kMax, false},
      {1, 1, 2, "1000", kTotal, kMax, false},
      {1, 1, 2, "", kTotal, kMax, true},
      {1, 1, 2, "¥", kTotal, kMax, true},
      {1, 1, 2, "$9.99", kTotal, kMax, true},
      {1, 1, 2, "¥1,22", kTotal, kMax, true},
      {1, 1, 2, "¥12,20", kTotal, kMax, true},
      {1, 1, 2, "¥,100", kTotal, kMax, true},
      {1, 1, 2, "1000000000000000000", 0, INT64_MAX / 2, true},  // 19 digits
      {1, 1, 2, "999999999999999999", 0, INT64_MAX / 2, false},  // 18 digits
      // A 32-bit sum would wrap to a negative total and let it through.
      {1, 1, 2, "¥1", 2147483647, 2147483647, true},
      {1, 1, 3, "¥1,000", kTotal, kMax, false},
      {1, 1, 3, "¥1,220", kTotal, kMax, true},
      {1, 1, 3, "$9.99", kTotal, kMax, true},
      {1, 1, 1, "¥1,220", kTotal, kMax, false},
      {1, 1, 0, "¥1,220", kTotal, kMax, false},
      {1, 1, 1, "$9.99", kTotal, kMax, false},
      {3, 1, 2, "NT$1,220", kTotal, kMax, false},
      {3, 1, 3, "", kTotal, kMax, false},
      {1, 5, 2, "¥1,220", kTotal, kMax, false},  // the subscription
      {1, 5, 3, "$9.99", kTotal, kMax, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpendingLimit(c.country, c.shopType, c.age, c.price, c.total, c.max), c.refused)
        << c.country << " " << c.shopType << " " << c.age << " " << c.price;
  // The currency mark may stand before or after the number, and the grouping commas are dropped.
  EXPECT_EQ(YenAmountOf("¥1,220"), std::optional<int64_t>(1220));
  EXPECT_EQ(YenAmountOf("1,234,567円"), std::optional<int64_t>(1234567));
}

class AgeConfirmationTest : public shoptest::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // A skip or fatal failure in the base only ends the base's SetUp. Without this check the code
    // below would use `popups` while it is still null.
    if (IsSkipped() || HasFatalFailure()) return;
    // Ties each popup type to its template and to the call that shows it; the arguments given to
    // Open end up in that call.
    popups->templates.Register<ShopPopups::AgeConfirmationSelect>(
        AgeConfirmationSelectTemplate(), [](AgeConfirmationSelect& p, PopupOkCancelDelegate f) {
          p.ShowAgeConfirmationSelect(std::move(f));
        });
    popups->templates.Register<ShopPopups::AgePurchaseLimit>(
        AgePurchaseLimitTemplate(),
        [](AgePurchaseLimit& p, int max, int now) { p.ShowAgePurchaseLimit(max, now); });
  }
  // ASSERT needs a function returning void, so the popup's answers are collected in a member. A
  // failure here ends only this helper, not the test.
  void OpenSelect() {
    ASSERT_NE(MenuPopup::Open<ShopPopups::AgeConfirmationSelect>(
                  PopupPlace::stacked, [this](bool ok) { answers.push_back(ok); }),
              nullptr);
    ui.Step();
  }
  std::vector<bool> answers;
};

TEST_F(AgeConfirmationTest, NoReturnsToTheSelectionAndYesRegistersTheBracket) {
  OpenSelect();
  Shot("age_select");
  // The middle button is bracket 2, ages 16 to 17, which the question text and the request below
  // confirm.
  ASSERT_TRUE(ui.Tap(kSelect + "/btnMiddle"));
  ui.Step();
  // The selection is hidden and not destroyed, so that answering No can bring the same one back.
  EXPECT_FALSE(ui.IsActive(kSelect));
  ASSERT_TRUE(ui.IsActive(kQuestion));
  EXPECT_EQ(ui.TextOf(kQuestion + "/txtMsg"),
            "「16歳〜17歳」が選択されています。\n保護者の方は確認されてますか？");
  Shot("age_question");
  ASSERT_TRUE(ui.Tap(kQuestion + "/btnNo"));
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kSelect));
  EXPECT_FALSE(ui.IsActive(kQuestion));
  // Neither choosing a bracket nor answering No sends anything; only Yes does.
  EXPECT_EQ(api.Count("registerAge"), 0);

  ASSERT_TRUE(ui.Tap(kSelect + "/btnMiddle"));
  ui.Step();
  ASSERT_TRUE(ui.Tap(kQuestion + "/btnYes"));
  // The answer waits for the server's reply, which takes an unknown number of frames.
  ASSERT_TRUE(ui.StepUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(api.Keys("registerAge"), R"("ageType":2)");
  ui.Step();
  EXPECT_FALSE(ui.IsActive(kSelect));
  // A closed popup may leave an empty entry on top of the stack, so both forms count as closed.
  EXPECT_TRUE(popups->goStack.empty() || !popups->goStack.back());
  // The bracket is also stored in the local user data, not just sent.
  EXPECT_EQ(GameData::Instance()._userData->ageType, 2);
}

TEST_F(AgeConfirmationTest, CloseLeavesWithoutRegistering) {
  OpenSelect();
  ASSERT_TRUE(ui.Tap(kSelect + "/btnClose"));
  // No frame is stepped in between: closing answers within the tap itself.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(api.Count("registerAge"), 0);
}

TEST_F(AgeConfirmationTest, AFailedRegistrationAnswersFalseAfterTheErrorDialog) {
  OpenSelect();
  // The fault is set before Yes is tapped, so the registration meets it.
  api.Fault("registerAge", "http500");
  ASSERT_TRUE(ui.Tap(kSelect + "/btnOver"));
  ui.Step();
  ASSERT_TRUE(ui.Tap(kQuestion + "/btnYes"));
  const std::string kError = "Canvas/MenuPopup/DialogNetError";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kError); }));
  // The caller is kept waiting while the error is on screen, and hears false only once the dialog
  // is closed.
  EXPECT_TRUE(answers.empty());
  // After a request that was sent, the selection is gone for good, unlike the unsent case, where
  // it returns.
  EXPECT_EQ(ui.Find(kSelect), nullptr);
  ui.Step(10);  // the indicator's overlay goes
  ASSERT_TRUE(ui.Tap(kError + "/buttonClose"));
  ASSERT_TRUE(ui.StepUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

// Not logged in, the request is not queued: the selection comes back
// instead of staying hidden over its backdrop.
TEST_F(AgeConfirmationTest, ARegistrationThatIsNotSentShowsTheSelectionAgain) {
  OpenSelect();
  // The token is emptied only after the selection is open, so just the registration runs without a
  // login. It is put back before the checks.
  std::string token = std::exchange(GameData::Instance().token, "");
  ASSERT_TRUE(ui.Tap(kSelect + "/btnUnder"));
  ui.Step();
  ASSERT_TRUE(ui.Tap(kQuestion + "/btnYes"));
  ui.Step();
  GameData::Instance().token = token;
  EXPECT_TRUE(ui.IsActive(kSelect));
  // No answer is given, because the player can still choose again.
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(ui.Tap(kSelect + "/btnUnder"));  // still alive
  ui.Step();
  EXPECT_TRUE(ui.IsActive(kQuestion));
}

TEST_F(AgeConfirmationTest, TheQuestionAnswersOnceAndABadBracketAnswersFalseAtOnce) {
  std::vector<bool> got;
  // The question is added straight to the popup layer, without a selection behind it.
  AgeConfirmation* q = popups->AddChild(nullptr, AgeConfirmationTemplate());
  ASSERT_NE(q, nullptr);
  // Bracket 1, 18 and over, has its own wording: it asks whether the age is right, not whether a
  // guardian has checked.
  q->ShowAgeConfirmation(static_cast<AgeConfirmation::AgeType>(1),
                         [&](bool yes) { got.push_back(yes); });
  EXPECT_EQ(ui.TextOf(kQuestion + "/txtMsg"),
            "「18歳以上」が選択されています。\n年齢は間違い無いですか？");
  // The handlers are called directly, so all three answers fall within one frame, before the popup
  // can go. Only the first is passed on.
  q->OnYes();
  q->OnYes();
  q->OnNo();
  EXPECT_EQ(got, std::vector<bool>{true});
  ui.Step();

  got.clear();
  AgeConfirmation* bad = popups->AddChild(nullptr, AgeConfirmationTemplate());
  ASSERT_NE(bad, nullptr);
  // 7 is no bracket, so there is nothing to ask, and false arrives before this call returns.
  bad->ShowAgeConfirmation(static_cast<AgeConfirmation::AgeType>(7),
                           [&](bool yes) { got.push_back(yes); });
  EXPECT_EQ(got, std::vector<bool>{false});
  ui.Step();
  // The refused question also takes itself off the screen.
  EXPECT_FALSE(ui.IsActive(kQuestion));
}

TEST_F(AgeConfirmationTest, TheLimitPopupShowsBothAmountsGrouped) {
  // The cap comes first and the amount spent second, the order in which the registered call takes
  // them; swapping them would swap the two texts.
  ASSERT_NE(MenuPopup::Open<ShopPopups::AgePurchaseLimit>(PopupPlace::stacked, 10000, 9000),
            nullptr);
  ui.Step();
  const std::string p = "Canvas/MenuPopup/AgePurchaseLimit/";
  EXPECT_EQ(ui.TextOf(p + "txtMaxTotalPurchase"), "現在の購入上限金額：10,000円");
  EXPECT_EQ(ui.TextOf(p + "txtTotalPurchase"), "現在の購入合計金額：9,000円");
  Shot("age_purchase_limit");
  ASSERT_TRUE(ui.Tap(p + "btnClose"));
  ui.Step();
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/AgePurchaseLimit"));
}

}  // namespace
