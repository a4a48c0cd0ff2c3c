/*
 * Sends the mail address, the question's id and the answer as given; no format or empty-string
 * check is made before they go out.
 */
#include "api/protocol/registerAccount.h"

namespace mallowfen::protocol {

registerAccount::registerAccount() : Protocol("registerAccount") {}

bool registerAccount::Create(const std::string& mailAddress, int questionId,
                             const std::string& answer) {
  return CreateWith([&](JSONObject& r) {
    r.AddField("mailAddress", mailAddress);
    r.AddField("questionId", questionId);
    r.AddField("answer", answer);
  });
}

}  // namespace mallowfen::protocol
