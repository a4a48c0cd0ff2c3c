/*
 * Builds the support form and turns its state into a mail draft. The template wires the dropdown,
 * the reply toggle and the two buttons to the component. The chosen kind is kept in InquiryType,
 * while the reply choice stays in the toggle and is read when the Japanese body is made. Sending
 * closes the popup, picks the language by store country and hands a title and body to SupportMail.
 */
#include "app/option/Support.h"

#include "app/AppWidgets.h"
#include "app/SupportMail.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Toggle.h"
#include "platform/Device.h"
#include "services/purchase/PurchaseManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace {
// Sets the device facts apart from the part the player writes. The parentheses matter: with braces
// the same arguments would make the two-character string "P-".
const std::string kRule(80, '-');
}

// The numbers are the positions of the dropdown's options, which the template adds in this order.
// MakeMaillJP tests the same numbers, so a reordering has to be made in all three places.
std::string Support::InquiryText(int type) {
  switch (type) {
    case 0:
      return ConstLanguage::supportInquiry1;
    case 1:
      return ConstLanguage::supportInquiry2;
    case 2:
      return ConstLanguage::supportInquiry3;
    case 3:
      return ConstLanguage::supportInquiry4;
    default:
      return ConstLanguage::supportInquiryUnknown;
  }
}

void Support::OnInquiryTypeSelect(int id) {
  // The form starts at kind 0, so picking 0 first changes nothing and stays silent.
  if (id == InquiryType) return;
  InquiryType = id;
  popupsound::Button();
}

// Only sounds: the toggle itself holds the choice until MakeMaillJP reads it.
void Support::OnDontNeedReply() {
  popupsound::Button();
}

void Support::OnClose() {
  popupsound::Button();
  Close();
}

// Country type 1 gives the Japanese mail, and so does a missing purchase manager; any other type
// gives the English one.
bool Support::UseEnglish() {
  PurchaseManager* purchase = PurchaseManager::Instance();
  return purchase && purchase->countryType() != 1;
}

void Support::OnSendMail() {
  popupsound::Button();
  // The mail bodies are built from this object after Close, so Close must leave the popup's fields
  // readable until this method returns.
  Close();
  if (UseEnglish()) {
    SupportMail::Open(SUPPORT_MAIL_TITLE_EN, MakeMaillEnglish());
  } else {
    SupportMail::Open(SUPPORT_MAIL_TITLE_JP, MakeMaillJP());
  }
}

std::string Support::MakeMaillJP() const {
  // Without a toggle the mail says that a reply is needed.
  const bool noReply = toggleReply && toggleReply->isOn();
  std::string body;
  body += "※以下は削除しないで下さい \n\n";
  body += "UserId：" + GameData::Instance().encryptUserId + "\n";
  body += "お問い合わせ種別：" + InquiryText(InquiryType) + "\n";
  body += std::string("返信：") + (noReply ? "不要" : "必要") + "\n";
  body += std::string("アプリバージョン   ：") + platform::Device::kAppVersion + "\n";
  body += "Device   : " + platform::Device::Model() + "\n";
  body += "OS       : " + platform::Device::OperatingSystem() + "\n";
  body += "Language : " + platform::Device::SystemLanguage() + "\n";
  body += kRule + "\n\n";
  body += "＜お問い合わせ内容＞\n";
  // Kinds 1 and 2 add blanks for the player to fill in; for example kind 2 asks for purchase time,
  // item, price and receipt. Kinds 0 and 3 end at the heading.
  if (InquiryType == 1) {
    body += "発生日時：    年 月  日 時  分\n";
    body += "発生内容：\n";
  } else if (InquiryType == 2) {
    body += "購入日時：    年 月  日 時  分\n";
    body += "購入商品：\n";
    body += "購入金額：\n";
    body += "領収書情報：\n";
    body += "調査に必要となりますのでご記入下さい\n";
  }
  return body;
}

// Carries neither the inquiry kind nor the reply choice, so the form's inputs have no effect on
// this text.
std::string Support::MakeMaillEnglish() const {
  std::string body;
  body += std::string(CAUTION_STATEMENT_EN) + "\n\n";
  body += "UserId：" + GameData::Instance().encryptUserId + "\n";
  body += std::string("App version   : ") + platform::Device::kAppVersion + "\n";
  body += "Device   : " + platform::Device::Model() + "\n";
  body += "OS       : " + platform::Device::OperatingSystem() + "\n";
  body += kRule + "\n";
  body += "Please fill out your inquiry in English.\n\n";
  return body;
}

engine::Template<Support> SupportTemplate() {
  return {
      "Support", [](engine::Node& root) -> Support& {
        popupui::Panel(root, {600, 640});
        auto& self = root.AddComponent<Support>();
        popupui::Text(root, "txtTitle", {.pos = {0, 270}, .size = {540, 50}}, 30, "お問い合わせ");
        popupui::Text(root, "labelType", {.pos = {0, 190}, .size = {540, 40}}, 22,
                      "お問い合わせ種別");
        engine::Dropdown& kind =
            appui::Choice(root, "dropdownInquiryType", {.pos = {0, 130}, .size = {520, 64}});
        kind.AddOptions({Support::InquiryText(0), Support::InquiryText(1), Support::InquiryText(2),
                         Support::InquiryText(3)});
        // The listeners hold the component by reference, which relies on the buttons and the
        // component sharing the life of the root node.
        kind.onValueChanged.AddListener([&self](int id) { self.OnInquiryTypeSelect(id); });
        engine::Toggle& reply =
            appui::Check(root, "toggleReply", {.pos = {0, 30}, .size = {520, 56}}, "返信不要");
        reply.onValueChanged.AddListener([&self](bool) { self.OnDontNeedReply(); });
        self.toggleReply = &reply;
        popupui::CaptionButton(root, "btnSendMail", {.pos = {130, -230}, .size = {220, 72}},
                               "メール作成")
            .onClick.AddListener([&self] { self.OnSendMail(); });
        popupui::CaptionButton(root, "btnClose", {.pos = {-130, -230}, .size = {220, 72}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}
