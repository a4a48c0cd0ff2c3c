/*
 * Sends a user id and reads whether a player was found and, if so, that player's record.
 */
#include "api/protocol/searchFriend.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

searchFriend::searchFriend() : Protocol("searchFriend") {}

bool searchFriend::Create(const std::string& targetUserId) {
  return CreateWith([&](JSONObject& r) { r.AddField("targetUserId", targetUserId); });
}

bool searchFriend::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    isSuccessSearch = Bool(j, "isSuccessSearch");
    // The record is read only after a successful search that carries a value; its own parse result
    // is then passed on.
    if (isSuccessSearch && read::HasValue(j, "searchResult")) {
      searchResult = std::make_shared<searchResultFriend>();
      return searchResult->ParseJSON(j->GetField("searchResult"));
    }
    // Finding nobody is a valid reply, so it does not count as a failed parse.
    return true;
  });
}

}  // namespace mallowfen::protocol
