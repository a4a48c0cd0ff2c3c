#pragma once

#include <string>
#include <string_view>

// The support mail of the account and support screens: composed in the
// platform's mail program through a "mailto:" link to the support address.
class SupportMail {
 public:
  SupportMail() = delete;

  static constexpr const char* kCannotCompose = "メールを作成できませんでした。";

  // The address the mail goes to: the master data's support address (URL
  // type 3000) when it is a valid mail address, else the operator's, else
  // empty. An address goes into the link only after this check, so nothing
  // from master data can add to the link's query.
  static std::string Address();
  // Opens the mail composer with the subject and body percent-encoded as
  // UTF-8. Without a valid address, or when the opener refuses, nothing
  // opens and an OK dialog says the mail could not be made. True when the
  // composer was opened.
  static bool Open(std::string_view subject, std::string_view body);
};
