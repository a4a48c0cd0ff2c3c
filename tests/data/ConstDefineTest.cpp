/*
 * Checks the names and addresses that ConstDefine builds: image file and folder names made from
 * ids, and endpoint, mail and account strings taken from its current settings. Those settings are
 * shared static state, so the fixture installs a known set before each test and puts the earlier
 * one back afterwards. One test changes a copy of the current settings and installs it again, and
 * the last fills them from a platform::OperatorConfig instead. The getters are read after each
 * Configure call and must reflect the latest values.
 */
#include "foundation/ConstDefine.h"

#include <gtest/gtest.h>

#include "platform/OperatorConfig.h"

namespace {

class ConstDefineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be taken before Configure replaces the shared settings; otherwise TearDown
    // would put the test values back and leak them into later tests.
    saved_ = ConstDefine::Current();
    ConstDefine::Configure({.apiHost = "api.example.test:8443",
                            .legalTextBase = "https://text.example.test/legal",
                            .supportMail = "support@example.test",
                            .snsPage = "https://sns.example.test/velt36",
                            .admobAppId = "app-1",
                            .admobUnitId = "unit-2",
                            .corviAdsGameId = "1234567"});
  }
  void TearDown() override { ConstDefine::Configure(saved_); }
  ConstDefine::Settings saved_;
};

// Face folders group ids by ten thousand: 12345 gives 1, padded to 0001, and 9999 gives 0000. Four
// digits is a minimum width, so 123456789 gives the five-digit 12345. Goods folders group by ten,
// so 1234 gives 0123. Card sizes 0, 1 and 2 map to the suffixes s, m and l, and size 3 yields an
// empty name.
TEST_F(ConstDefineTest, ImageNamesFollowTheirFormats) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {ConstDefine::IconFaceFolder(12345), "iconFace0001"},
      {ConstDefine::IconFaceFolder(9999), "iconFace0000"},
      {ConstDefine::IconFaceFolder(123456789), "iconFace12345"},
      {ConstDefine::IconFaceFileName(12345), "icon_12345"},
      {ConstDefine::IconGoodsFolder(1234), "iconGoods0123"},
      {ConstDefine::IconGoodsFileName(1234), "icon_goods_1234"},
      {ConstDefine::IconShutampFileName(77), "icon_shutamp_77"},
      {ConstDefine::IconShutampFolder(), "iconshutamp"},
      {ConstDefine::CyalumeFileName(501), "cyalume_501"},
      {ConstDefine::CyalumeFolder(), "cyalume"},
      {ConstDefine::CardFileName(10101, 0), "10101_s"},
      {ConstDefine::CardFileName(10101, 1), "10101_m"},
      {ConstDefine::CardFileName(10101, 2), "10101_l"},
      {ConstDefine::CardFileName(10101, 3), ""},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong name.
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.want);
}

TEST_F(ConstDefineTest, SettingsBackTheEndpointsAndAccounts) {
  EXPECT_EQ(ConstDefine::API_SERVERURL(), "api.example.test:8443/zoz");
  // The first host label is dropped and the port stays: api.example.test:8443 becomes
  // example.test:8443.
  EXPECT_EQ(ConstDefine::DOMAIN(), "example.test:8443");
  // The configured base has no trailing slash; one is added here, and the document URLs below rely
  // on it.
  EXPECT_EQ(ConstDefine::DOWNLOAD_TEXT_URL(), "https://text.example.test/legal/");
  EXPECT_EQ(ConstDefine::URL_Riyoukiyaku(), "https://text.example.test/legal/daifugo_kiyaku.txt");
  EXPECT_EQ(ConstDefine::URL_PrivacyPolicy(), "https://text.example.test/legal/privacypolicy.txt");
  EXPECT_EQ(ConstDefine::URL_Tokutei(),
            "https://text.example.test/legal/daifugo_tokutei_android.txt");
  EXPECT_EQ(ConstDefine::URL_Shikin(),
            "https://text.example.test/legal/daifugo_shikin_android.txt");
  EXPECT_EQ(ConstDefine::URL_SS(), "https://text.example.test/legal/daifugo_subscription.txt");
  EXPECT_EQ(ConstDefine::URL_SS2(), "https://text.example.test/legal/daifugo_subscription2.txt");
  EXPECT_EQ(ConstDefine::MAIL_Support(), "support@example.test");
  EXPECT_EQ(ConstDefine::SUPPORT_MAILADDRESS(), "support@example.test");
  EXPECT_EQ(ConstDefine::URL_Twitter(), "https://sns.example.test/velt36");
  EXPECT_EQ(ConstDefine::ADMOB_APPID(), "app-1");
  EXPECT_EQ(ConstDefine::ADMOB_UNITID(), "unit-2");
  EXPECT_EQ(ConstDefine::CORVI_ADS_GAMEID(), "1234567");

  // A base that already ends in a slash keeps just one.
  auto s = ConstDefine::Current();
  s.legalTextBase = "https://t.test/";
  // Because s began as a copy of the current settings, installing it changes the legal text base
  // and leaves the other values as they were.
  ConstDefine::Configure(s);
  EXPECT_EQ(ConstDefine::URL_SS(), "https://t.test/daifugo_subscription.txt");
}

TEST_F(ConstDefineTest, OperatorFileSuppliesTheSettings) {
  platform::OperatorConfig config;
  config.apiHost = "api.operator.test";
  config.legalTextBase = "https://legal.operator.test";
  config.supportMail = "mail@operator.test";
  config.snsPage = "https://sns.operator.test";
  config.admobAppId = "a";
  config.admobUnitId = "u";
  config.corviAdsGameId = "7654321";
  ConstDefine::ConfigureFrom(config);
  EXPECT_EQ(ConstDefine::API_SERVERURL(), "api.operator.test/zoz");
  EXPECT_EQ(ConstDefine::URL_PrivacyPolicy(), "https://legal.operator.test/privacypolicy.txt");
  EXPECT_EQ(ConstDefine::MAIL_Support(), "mail@operator.test");
  EXPECT_EQ(ConstDefine::URL_Twitter(), "https://sns.operator.test");
  EXPECT_EQ(ConstDefine::CORVI_ADS_GAMEID(), "7654321");
  // This getter is spelled differently from the ADMOB_UNITID used above, but both return the
  // configured unit id.
  EXPECT_EQ(ConstDefine::ADMOB_UNIT_ID(), "u");
}

}  // namespace
