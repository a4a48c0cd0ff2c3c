/*
 * Carries the two invitation ids out and brings back an inviter or a message.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userFriend.h"

namespace mallowfen::protocol {

// The player whose invitation link opened the app.
class getSnsFriendInviteInfo : public Protocol {
 public:
  getSnsFriendInviteInfo();

  std::shared_ptr<InviteFriend> inviteFriend;
  // Empty whenever the last reply held both an inviter and a message, so test inviteFriend first.
  std::string inviteFriendMsg;

  using Protocol::Create;
  bool Create(const std::string& inviteUserId, const std::string& inviteTransactionId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol
