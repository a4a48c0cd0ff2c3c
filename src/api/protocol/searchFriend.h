/*
 * Separates a failed search, seen in isSuccessSearch, from an unreadable reply, seen in Parse's
 * result.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userFriend.h"

namespace mallowfen::protocol {

// Looks a player up by id.
class searchFriend : public Protocol {
 public:
  searchFriend();

  bool isSuccessSearch = false;
  // Can be null even when isSuccessSearch is true.
  std::shared_ptr<searchResultFriend> searchResult;

  using Protocol::Create;
  bool Create(const std::string& targetUserId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
