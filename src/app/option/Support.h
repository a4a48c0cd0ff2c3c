#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Toggle;
}

// The support mail form: the kind of inquiry and whether a reply is needed,
// then the mail program with the player's and the device's facts.
class Support : public AbstractPopup {
 public:
  static constexpr const char* CAUTION_STATEMENT_EN =
      "Don't delete userId, app version, device information, OS information.";
  static constexpr const char* SUPPORT_MAIL_TITLE_EN = "Contact the App Support Center";
  static constexpr const char* SUPPORT_MAIL_TITLE_JP = "duz【お問い合わせ】";

  int InquiryType = 0;
  engine::Ref<engine::Toggle> toggleReply;  // on: no reply needed

  // The text of an inquiry kind ("不明" outside 0..3).
  static std::string InquiryText(int type);

  void OnInquiryTypeSelect(int id);
  void OnDontNeedReply();
  void OnSendMail();
  void OnClose();
  std::string MakeMaillJP() const;
  std::string MakeMaillEnglish() const;
  // The English mail is for players of a store country other than Japan.
  static bool UseEnglish();
};

engine::Template<Support> SupportTemplate();
