// The settings menu, the options and the support mail, on the popup layer
// without a server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/SupportMail.h"
#include "app/menu/AppScreens.h"
#include "app/option/Support.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Toggle.h"
#include "foundation/ConstDefine.h"
#include "foundation/JSONObject.h"
#include "platform/Device.h"
#include "platform/Settings.h"
#include "platform/Vibrator.h"
#include "services/Option.h"
#include "ui/PopupFixture.h"
#include "ui/PopupRegistry.h"

namespace {

// Exercises the settings menu, the options popup and the support mail without a server, using
// recorded sounds, vibrations and opened links as evidence. The tests set up the data a popup
// depends on, then show it, tap through it and read those records or the stored options. SetUp
// gives each test fresh options, a fresh vibrator and an empty address list, and TearDown restores
// the global settings that a test may have changed. Mail checks decode the opened link back into a
// subject and a body.
constexpr const char* kOption = "Canvas/MenuPopup/MenuOption";
constexpr const char* kSupport = "Canvas/MenuPopup/Support";
constexpr const char* kMenu = "Canvas/MenuPopup/MenuMenu";

// Undoes percent-encoding byte by byte: "%41" is read as hexadecimal 41, which is 65 or "A", and
// the index skips the two digits. Japanese characters come back together from their separate
// bytes. A "%" without two characters after it is copied as it stands, and a plus sign stays a
// plus.
std::string Decode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

class OptionPopupsTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    PopupRegistry saved = PopupRegistry::Shared();
    RegisterAppScreens();
    manager->templates = PopupRegistry::Shared();
    PopupRegistry::Shared() = saved;
    // Saved before any test calls OperatorMail, which changes these settings for the whole
    // process; TearDown configures them back.
    savedConst_ = ConstDefine::Current();
    Option::TestSeam::ResetInstance();
    // A new vibrator starts with an empty call list, so vibrations() counts from the start of each
    // test.
    platform::Vibrator::Install(std::make_unique<platform::Vibrator>());
    GameData::Instance()._userData = std::make_shared<userData>();
    GameData::Instance().encryptUserId = "U1234";
    Urls("[]");
  }
  void TearDown() override {
    platform::Vibrator::Install(nullptr);
    ConstDefine::Configure(savedConst_);
    Option::TestSeam::ResetInstance();
    PopupFixture::TearDown();
  }

  // Replaces the whole address list. The rows must be the text of a JSON array, and "[]" leaves no
  // addresses at all.
  static void Urls(const std::string& rows) {
    MasterData* master = MasterData::Instance();
    master->mstUrlList->clear();
    master->mstUrlList->ParseJSON(mallowfen::JSONObject::Create("{\"mstUrlList\":" + rows + "}"));
  }
  // Starts from the current settings, so only the mail and the social page change. Leaving out the
  // second argument empties the social page.
  static void OperatorMail(const std::string& mail, const std::string& sns = "") {
    ConstDefine::Settings s = ConstDefine::Current();
    s.supportMail = mail;
    s.snsPage = sns;
    ConstDefine::Configure(s);
  }

  // Sets a slider as a drag would.
  void Slide(const std::string& path, float value) {
    ui.Find(path)->GetComponent<engine::Slider>()->SetValue(value);
  }
  float SliderValue(const std::string& path) {
    return ui.Find(path)->GetComponent<engine::Slider>()->value();
  }

  // Returns an empty pair unless exactly one link was opened, so a test that sends several mails
  // has to clear the record in between. The link is split before it is decoded, so an encoded "&"
  // inside the subject can't be taken for the start of the body. The 9 and 6 are the lengths of
  // "?subject=" and "&body=".
  std::pair<std::string, std::string> OpenedMail() {
    if (urls->opened().size() != 1) return {};
    const std::string& url = urls->opened()[0];
    auto s = url.find("?subject=");
    auto b = url.find("&body=");
    if (s == std::string::npos || b == std::string::npos) return {};
    return {Decode(url.substr(s + 9, b - s - 9)), Decode(url.substr(b + 6))};
  }

  static int vibrations() { return static_cast<int>(platform::Vibrator::Shared().calls().size()); }

 private:
  ConstDefine::Settings savedConst_;
};

TEST_F(OptionPopupsTest, AFreshInstallShowsTheDefaults) {
  MenuPopup::ShowOption();
  ui.Step();
  for (const char* s : {"slider_bgm_volume", "slider_se_volume", "slider_voice_volume"})
    EXPECT_FLOAT_EQ(SliderValue(std::string(kOption) + "/" + s), 0.8f) << s;
  // Each of these settings is a pair of toggles, with 0 for off and 1 for on. By default vibration
  // and guide are on and autoPass is off.
  auto on = [&](const std::string& pair, int i) {
    return ui.Find(std::string(kOption) + "/" + pair + "/" + std::to_string(i))
        ->GetComponent<engine::Toggle>()
        ->isOn();
  };
  EXPECT_TRUE(on("toggle_vibe", 1));
  EXPECT_FALSE(on("toggle_vibe", 0));
  EXPECT_TRUE(on("toggle_guide", 1));
  EXPECT_TRUE(on("toggle_autoPass", 0));
  EXPECT_FALSE(on("toggle_autoPass", 1));
}

TEST_F(OptionPopupsTest, TheMusicSliderActsAtOnceAndOnlyTheCloseButtonStoresIt) {
  const std::filesystem::path file =
      std::filesystem::path(mallowfen::Utility::PersistentDataPath()) / "opt" / "settings.sqlite";
  // The file's store goes in before the options are reset, so that the Option created next works
  // with this file.
  platform::Settings::Install(platform::Settings::Open(file));
  Option::TestSeam::ResetInstance();
  MenuPopup::ShowOption();
  ui.Step();
  Slide(std::string(kOption) + "/slider_bgm_volume", 0.25f);
  EXPECT_FLOAT_EQ(audio->BGMVolume, 0.25f) << "at once";
  // The slider reaches the audio directly, while the option keeps its default of 0.8 until the
  // close button is tapped.
  EXPECT_FLOAT_EQ(Option::Instance().bgmVolume, 0.8f) << "not stored yet";
  ASSERT_TRUE(ui.Tap(std::string(kOption) + "/toggle_autoPass/1"));
  ASSERT_TRUE(ui.Tap(std::string(kOption) + "/btnClose"));
  ui.Step();
  EXPECT_EQ(ui.Find(kOption), nullptr);
  EXPECT_FLOAT_EQ(Option::Instance().bgmVolume, 0.25f);
  EXPECT_TRUE(Option::Instance().autopass_acitve);
  // What a killed process leaves: the store's file without its journal.
  const std::filesystem::path copy = file.parent_path() / "copy.sqlite";
  // Only the main file is copied. Values still waiting in a journal beside it would be missing
  // from the copy, so the reads below pass only if closing the popup got them into the file
  // itself.
  std::filesystem::copy_file(file, copy);
  auto reopened = platform::Settings::Open(copy);
  ASSERT_TRUE(reopened);
  // The fallback of -1 can't be mistaken for a stored 0.25 or 1, so a missing key fails the check.
  EXPECT_FLOAT_EQ(reopened->GetFloat("bgmvolume", -1), 0.25f);
  EXPECT_EQ(reopened->GetInt("autopassactive", -1), 1);
}

TEST_F(OptionPopupsTest, TurningVibrationOnVibratesOnceAndOffDoesNot) {
  // Set before the popup opens, so that it starts with the off toggle chosen.
  Option::Instance().vibe_active = false;
  MenuPopup::ShowOption();
  ui.Step();
  // Tapping the toggle that is already chosen changes nothing, so there is neither a sound nor a
  // vibration.
  ASSERT_TRUE(ui.Tap(std::string(kOption) + "/toggle_vibe/0"));  // already off
  EXPECT_EQ(vibrations(), 0);
  EXPECT_EQ(TakeSound(), "");
  ASSERT_TRUE(ui.Tap(std::string(kOption) + "/toggle_vibe/1"));
  EXPECT_EQ(vibrations(), 1);
  EXPECT_EQ(TakeSound(), "button");
  ASSERT_TRUE(ui.Tap(std::string(kOption) + "/toggle_vibe/0"));
  // The count is a running total, so staying at 1 means that switching off added nothing.
  EXPECT_EQ(vibrations(), 1);
  EXPECT_FALSE(Option::Instance().vibe_active) << "stored only by the close button";
}

// Builds the expected body from the same device values the mail uses, so the test holds on any
// machine. Only the inquiry kind, the reply choice and the template at the end vary between cases.
std::string JapaneseBody(const std::string& kind, const std::string& reply,
                         const std::string& tail) {
  return "※以下は削除しないで下さい \n\nUserId：U1234\nお問い合わせ種別：" + kind + "\n返信：" +
         reply + "\nアプリバージョン   ：1.0.0\nDevice   : " + platform::Device::Model() +
         "\nOS       : " + platform::Device::OperatingSystem() +
         "\nLanguage : " + platform::Device::SystemLanguage() + "\n" + std::string(80, '-') +
         "\n\n＜お問い合わせ内容＞\n" + tail;
}

TEST_F(OptionPopupsTest, TheSupportMailCarriesTheInquiryKindAndReplyChoice) {
  OperatorMail("support@velt36.example");
  struct Case {
    int kind;
    bool noReply;
    std::string body;
  };
  // Kinds 1 and 2 add a template for the player to fill in, while 0 and 3 leave the end empty.
  // Kind 7 is outside the known range and is named "不明" instead of failing.
  const Case cases[] = {
      {0, false, JapaneseBody("ご意見・ご要望", "必要", "")},
      {1, true,
       JapaneseBody("ゲーム進行に関する不具合・お問い合わせ", "不要",
                    "発生日時：    年 月  日 時  分\n発生内容：\n")},
      {2, false,
       JapaneseBody("課金に関する不具合・お問い合わせ", "必要",
                    "購入日時：    年 月  日 時  分\n購入商品：\n購入金額：\n領収書情報：\n"
                    "調査に必要となりますのでご記入下さい\n")},
      {3, false, JapaneseBody("その他のお問い合わせ", "必要", "")},
      {7, false, JapaneseBody("不明", "必要", "")},
  };
  for (const Case& c : cases) {
    // OpenedMail accepts a single link only, so the mail of the round before has to go first.
    urls->Clear();
    MenuPopup::ShowSupport();
    ui.Step();
    auto* support = ui.Find(kSupport)->GetComponent<Support>();
    // Called on the component and not through the dropdown, which lets the test pass an unknown
    // kind such as 7.
    support->OnInquiryTypeSelect(c.kind);
    if (c.noReply) {
      ASSERT_TRUE(ui.Tap(std::string(kSupport) + "/toggleReply"));
    }
    ASSERT_TRUE(ui.Tap(std::string(kSupport) + "/btnSendMail"));
    ui.Step();
    auto [subject, body] = OpenedMail();
    EXPECT_EQ(subject, "duz【お問い合わせ】") << c.kind;
    EXPECT_EQ(body, c.body) << c.kind;
    ASSERT_EQ(urls->opened().size(), 1u);
    EXPECT_EQ(urls->opened()[0].rfind("mailto:support@velt36.example?subject=", 0), 0u);
  }
}

TEST_F(OptionPopupsTest, ChoosingTheKindAlreadyChosenIsSilentAndTheEnglishMailLeavesItOut) {
  MenuPopup::ShowSupport();
  ui.Step();
  auto* support = ui.Find(kSupport)->GetComponent<Support>();
  // Kind 0 is the choice a new popup starts with, so selecting it is no change and makes no sound.
  support->OnInquiryTypeSelect(0);
  EXPECT_EQ(TakeSound(), "");
  support->OnInquiryTypeSelect(2);
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_EQ(support->MakeMaillEnglish(),
            "Don't delete userId, app version, device information, OS information.\n\n"
            "UserId：U1234\nApp version   : 1.0.0\nDevice   : " +
                platform::Device::Model() + "\nOS       : " + platform::Device::OperatingSystem() +
                "\n" + std::string(80, '-') + "\nPlease fill out your inquiry in English.\n\n");
  EXPECT_FALSE(Support::UseEnglish()) << "no purchase manager: the Japanese mail";
}

// The master data's support address goes into the link only when it is a
// mail address; else the operator's; with neither nothing opens.
TEST_F(OptionPopupsTest, TheSupportAddressIsCheckedBeforeItGoesIntoTheLink) {
  // In a mailto link a "?" begins the header fields, so an address containing "?cc=" would add a
  // recipient. The second case therefore falls back to the operator's address, and the third finds
  // that one unusable too and opens nothing. The first case shows that a valid master address wins
  // over the operator's.
  struct Case {
    const char* master;
    const char* operatorMail;
    const char* expected;  // "" for nothing opened
  };
  for (const Case& c :
       {Case{"help@velt36.example", "ops@velt36.example", "help@velt36.example"},
        Case{"x@y.example?cc=evil@z.example", "ops@velt36.example", "ops@velt36.example"},
        Case{"x@y.example?cc=evil@z.example", "not a mail", ""}, Case{nullptr, "", ""}}) {
    urls->Clear();
    // A null address gives an empty list, so the last case covers a missing row and not a row with
    // an empty address.
    Urls(c.master ? std::string(R"([{"urlType":3000,"url":")") + c.master + "\"}]" : "[]");
    OperatorMail(c.operatorMail);
    MenuPopup::ShowSupport();
    ui.Step();
    ASSERT_TRUE(ui.Tap(std::string(kSupport) + "/btnSendMail"));
    ui.Step();
    // Tests the first character, which is the terminator when the expected address is empty.
    if (*c.expected) {
      ASSERT_EQ(urls->opened().size(), 1u) << c.expected;
      EXPECT_EQ(urls->opened()[0].rfind(std::string("mailto:") + c.expected + "?subject=", 0), 0u);
      EXPECT_EQ(ui.Find("Canvas/MenuPopup/DialogOK"), nullptr);
    } else {
      EXPECT_TRUE(urls->opened().empty());
      EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "メールを作成できませんでした。");
      // The message is closed before the next round, so it can't cover the next popup or be
      // mistaken for a new message.
      ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
      ui.Step(2);
    }
  }
}

TEST_F(OptionPopupsTest, HelpAndSocialPageOpenOnlyWhenTheyHaveAnAddress) {
  // SetUp left the address list empty, so now neither source has an address. Both buttons still
  // sound, and help still closes the menu, but no link opens.
  OperatorMail("", "");
  MenuPopup::ShowMenu();
  ui.Step();
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "/btnTwitter"));
  EXPECT_EQ(TakeSound(), "button");
  EXPECT_NE(ui.Find(kMenu), nullptr) << "the menu stays";
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "/btnHelp"));
  EXPECT_EQ(TakeSound(), "button");
  ui.Step();
  EXPECT_EQ(ui.Find(kMenu), nullptr) << "help closes the menu";
  EXPECT_TRUE(urls->opened().empty());

  Urls(R"([{"urlType":1,"url":"https://help.velt36.example/"},)"
       R"({"urlType":3007,"url":"https://sns.velt36.example/velt36"}])");
  MenuPopup::ShowMenu();
  ui.Step();
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "/btnTwitter"));
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "/btnHelp"));
  // The links come in the order of the taps, the social page before help. Nothing was opened in
  // the first half, so the record needs no clearing.
  EXPECT_EQ(urls->opened(), (std::vector<std::string>{"https://sns.velt36.example/velt36",
                                                      "https://help.velt36.example/"}));
}

TEST_F(OptionPopupsTest, TheMemberRowShowsForAccountsOtherThanType1) {
  for (auto [type, shown] : {std::pair{1, false}, std::pair{2, true}}) {
    GameData::Instance()._userData->userType = type;
    MenuPopup::ShowMenu();
    ui.Step();
    EXPECT_EQ(ui.IsActive(std::string(kMenu) + "/registrationMember"), shown) << type;
    // Closes the menu so that the next round shows a new one, built for the other user type.
    manager->CloseAll();
    ui.Step();
  }
}

TEST_F(OptionPopupsTest, TheTermsFromTheMenuAreOnlyReadAndChangeNoVersion) {
  PopupRegistry saved = PopupRegistry::Shared();
  RegisterAppScreens();
  manager->templates = PopupRegistry::Shared();
  PopupRegistry::Shared() = saved;
  Urls(R"([{"urlType":3001,"url":""}])");  // no text to fetch
  GameData& g = GameData::Instance();
  // The two versions differ and the flag is set, so there is something for a consent to change.
  // Reading and closing the terms has to leave the version at 1 and the flag true.
  g.contractVerId = 1;
  g.newContractVerId = 9;
  g.needDispKiyaku = true;
  MenuPopup::ShowMenu();
  ui.Step();
  ASSERT_TRUE(ui.Tap(std::string(kMenu) + "/btnRiyoukiyaku"));
  ui.Step();
  const std::string terms = "Canvas/MenuPopup/Riyoukiyaku";
  EXPECT_TRUE(ui.IsActive(terms + "/btnClose"));
  EXPECT_FALSE(ui.IsActive(terms + "/btnConsent"));
  EXPECT_FALSE(ui.IsActive(kMenu)) << "covered";
  EXPECT_NE(ui.Find(kMenu), nullptr) << "still stacked";
  ASSERT_TRUE(ui.Tap(terms + "/btnClose"));
  ui.Step();
  EXPECT_EQ(ui.Find(terms), nullptr);
  EXPECT_TRUE(ui.IsActive(kMenu)) << "the menu is there again";
  EXPECT_EQ(g.contractVerId, 1);
  EXPECT_TRUE(g.needDispKiyaku);
}

}  // namespace
