#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"

namespace scheme {

// The link the game was opened with, and links that reach it while it runs:
// the friend invitation carried in the query is kept until the home screen
// takes it (once). Long-lived (one instance, `Instance()`); the platform's
// links arrive on the main thread through its frame step. Links and ids
// are never logged.
class SchemeManager : public engine::Singleton<SchemeManager> {
 public:
  class SchemeData {
   public:
    std::string userId;
    std::string transactionId;
  };

  // Links longer than this are not read.
  static constexpr std::size_t kMaxLink = 2048;
  // An invitation id, decoded, is 1 to 64 of [0-9A-Za-z_-]; anything else
  // counts as absent.
  static bool IsValidId(const std::string& id);

  // The query keys read, in this order.
  std::vector<std::string> keys{"inviteUserId", "inviteTransactionId"};
  SchemeData schemeData;

  void OnOpenUrl(const std::string& callbackData);
  // Hands out the held invitation and forgets it; with none held it first
  // reads the launch link.
  void GetSchemeData(std::string& userId, std::string& transactionId);
  void UrlReceive(const std::string& callbackData);
  static std::map<std::string, std::string> ParseQueryString(const std::string& query);
  void _clearUrl();

 protected:
  void Update() override;

 private:
  std::string _getUrl();
};

}  // namespace scheme
