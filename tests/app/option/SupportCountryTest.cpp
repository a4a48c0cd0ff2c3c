// The support mail's language follows the store's price region, with a
// started purchase manager over the desktop store and the reference
// server's products.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/account/AccountFixture.h"
#include "app/option/Support.h"
#include "engine/scene/Node.h"
#include "platform/Device.h"
#include "platform/Store.h"
#include "services/purchase/PurchaseManager.h"

namespace {

constexpr const char* kSupport = "Canvas/MenuPopup/Support";

class SupportCountryTest : public AccountScreen {
 protected:
  void SetUp() override {
    AccountScreen::SetUp();
    // A base fixture that skipped or failed has not finished its own setup, so nothing further is
    // built on it.
    if (IsSkipped() || HasFatalFailure()) return;
    bool done = false;
    // The reply's result type is ignored; only its arrival counts. The callback writes to a local
    // by reference, so the wait below has to see it finish before SetUp returns.
    ASSERT_TRUE(client().GetMasterData(
        1, nullptr, [&](ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) { done = true; }));
    ASSERT_TRUE(ui.StepUntil([&] { return done; }));
    auto s = std::make_unique<platform::ScriptedStore>(dataDir() / "store");
    // Ownership moves to platform::Store on the next line. This raw pointer stays usable for
    // scripting the store until TearDown installs null.
    store = s.get();
    platform::Store::Install(std::move(s));
  }
  void TearDown() override {
    // The manager goes before the store it was started over. It is null when a test ended before
    // StartPurchases created it.
    if (purchase) purchase->node().DestroyImmediate();
    purchase = nullptr;
    platform::Store::Install(nullptr);
    AccountScreen::TearDown();
  }

  void StartPurchases(const std::string& currency) {
    // The currency is set before the manager is initialized, so the manager meets the store
    // already in its region.
    store->SetCurrency(currency);
    purchase = &engine::SceneManager::CreateRoot("PurchaseManager").AddComponent<PurchaseManager>();
    purchase->Initialize();
    ASSERT_TRUE(ui.StepUntil([&] { return purchase->doCan(); }));
  }

  // Sends the support mail of kind 1; the subject and body opened.
  std::pair<std::string, std::string> SendMail() {
    // Addresses opened earlier are dropped, so that the mail read back below is the one sent here.
    urls->Clear();
    MenuPopup::ShowSupport();
    ui.Step();
    ui.Find(kSupport)->GetComponent<Support>()->OnInquiryTypeSelect(1);
    // A failed tap yields two empty strings, which then fail the caller's subject check.
    if (!ui.Tap(std::string(kSupport) + "/btnSendMail")) return {};
    ui.Step();
    return OpenedMail();
  }

  platform::ScriptedStore* store = nullptr;
  PurchaseManager* purchase = nullptr;
};

TEST_F(SupportCountryTest, AStoreOutsideTheYenRegionGetsTheEnglishMail) {
  StartPurchases("TWD");
  // Checks the premise first: TWD has to map to country type 3, where JPY maps to 1, or the mail's
  // language would prove nothing.
  ASSERT_EQ(purchase->countryType(), 3);
  auto [subject, body] = SendMail();
  EXPECT_EQ(subject, "Contact the App Support Center");
  // The body is compared whole, so the order of the lines, the spacing and the rule of 80 dashes
  // are all fixed by this test.
  EXPECT_EQ(body,
            "Don't delete userId, app version, device information, OS information.\n\n"
            "UserId：" +
                GameData::Instance().encryptUserId + "\nApp version   : 1.0.0\nDevice   : " +
                platform::Device::Model() + "\nOS       : " + platform::Device::OperatingSystem() +
                "\n" + std::string(80, '-') + "\nPlease fill out your inquiry in English.\n\n");
}

TEST_F(SupportCountryTest, AYenStoreGetsTheJapaneseMail) {
  StartPurchases("JPY");
  ASSERT_EQ(purchase->countryType(), 1);
  auto [subject, body] = SendMail();
  EXPECT_EQ(subject, "duz【お問い合わせ】");
  // This line names the inquiry type, so it also shows that the kind 1 chosen in SendMail reached
  // the mail.
  EXPECT_NE(body.find("お問い合わせ種別：ゲーム進行に関する不具合・お問い合わせ\n"),
            std::string::npos);
}

}  // namespace
